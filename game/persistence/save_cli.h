#pragma once
// The "save" command of the binary: inspect, build and time save files.
//   save dump FILE                            the file as one line of JSON
//   save build FILE.json OUT.save [--library NAME]
//   save bench FILE [--seconds S]             microseconds per decode and per encode
// Exit 0 on success, 1 for a usage or write error, 2 for an unreadable input file.
#include <ostream>
#include <string>
#include <vector>

namespace dashlight {

// args[0] is "save".
int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dashlight
