// A program of the whole cursor model and nothing above what the model links: it builds only
// while no file of tallis_model calls into a kit that the model does not link (a drawing call,
// a message), so a model method that draws can only be defined in the drawing library.
int main()
{
    return 0;
}
