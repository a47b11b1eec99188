// A program of one whole platform library and nothing above what that library links: it builds
// only while no file of the library calls into a kit above it (the application object into
// the display server, the server into the drawing kit), so such a call fails to link.
int main()
{
    return 0;
}
