// The program's command line: its options, answered before the application starts, and the
// documents that it names.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// tallis [OPTION]... [FILE]...: -h and --help print the usage, the options and where the manual
// is; -v and --version print the program's name and version; "--" ends the options, so that
// every later argument is a document even when it starts with '-'. A lone "-" is a document's
// name, as elsewhere on the command line. Any other argument that starts with '-' is refused
// with the usage. The first option decides; documents named beside --help or --version are not
// opened.
class CommandLine
{
public:
    enum Task
    {
        kRunProgram,
        kPrintHelp,
        kPrintVersion,
        kRefuseOption,
    };

    // argv[0] is the program; the arguments are read in order.
    CommandLine(int argc, const char* const* argv);

    Task WhatToDo() const { return fTask; }
    // The documents, each made absolute (the instance that may take them over runs in another
    // folder) unless the current folder is unknown.
    const std::vector<std::string>& Documents() const { return fDocuments; }
    // The option that was refused.
    const std::string& Refused() const { return fRefused; }

    // Answers an option as the task says: the help or the version on standard output, a
    // refused option with the usage on standard error. Returns the program's exit status: 0,
    // 2 for a refused option, 1 when the answer could not be written.
    int Answer(FILE* out = stdout, FILE* errors = stderr) const;

    // The usage line and the options, one a line.
    static std::string Usage();
    // The usage and where the manual is.
    static std::string Help();
    // The program's name and version ("Tallis 1.1.1").
    static std::string Version();

private:
    Task fTask;
    std::vector<std::string> fDocuments;
    std::string fRefused;
};
