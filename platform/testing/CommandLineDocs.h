// The command lines a program's page in docs/ and the README's table of programs show, read back so that a
// test can hold them against the forms the program itself takes (ui::CommandLineForms).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Expects the "Command line" table of docs/`page` to list exactly `program` with each of `forms` (a row may
// show several, "`VM7740` or `VM7740 P`"; an empty form is the program's name alone), and the README's row of
// `program` to show each form once, started as "./PROGRAM" or "PROGRAMS/PROGRAM".
void ExpectCommandLinesDocumented(const std::string& program, const std::vector<std::string>& forms,
                                  const std::string& page);

}  // namespace testsupport
