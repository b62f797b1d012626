#pragma once

namespace tessello {

bool IsCliCommand(const char* arg);
// Runs "tessello COMMAND ...": returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace tessello
