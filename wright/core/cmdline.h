#pragma once
// What every command does alike: taking its command line apart, saying what went wrong, and keeping
// existing files unless told to replace them.
#include "format.h"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace wright::cli {

// A command line taken apart: options (with their values) and the other arguments.
struct Parsed {
    std::map<std::string, std::string> options;
    std::vector<std::string> args;
    std::string error; // set when the command line is wrong
};

// flags take no value, valued options take one ("--size 640x480" or "--size=640x480"); aliases map a
// short name to its long one. "--help" and "-h" are known everywhere; "--" ends the options.
Parsed Parse(const std::vector<std::string>& in, const std::set<std::string>& flags,
             const std::set<std::string>& valued, const std::map<std::string, std::string>& aliases = {});

// Says what is wrong with the command line and where help is; gives the exit status for it.
int Usage(std::ostream& err, const std::string& command, const std::string& problem);

// What every command does first with its parsed line: a wrong line is said on err, and --help shows the
// command's help on out. Gives the exit status when the command ends there, nothing when it goes on.
std::optional<int> AnswerAtOnce(const Parsed& p, const std::string& command, const char* help,
                                std::ostream& out, std::ostream& err);

// "file:line:" or "file:" for a finding.
std::string Location(const Finding& f);

// A message on one line: line breaks become blanks.
std::string OneLine(std::string text);

// A file a command could not read, said as the check says it; gives the exit status for it.
int ReadFailure(const std::string& command, const std::exception& e, const std::string& path,
                std::ostream& err);

// Whether a file may be written at path: not a folder, and not an existing file unless forced.
bool MayWrite(const std::string& command, const std::string& path, bool force, std::ostream& err);

} // namespace wright::cli
