// The file panel's filter hook has nothing of its own but its virtual destructor.
#include "platform/tracker/BRefFilter.h"

BRefFilter::~BRefFilter() = default;
