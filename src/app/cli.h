#pragma once

namespace tessello {

// Whether the arguments are a command line to run without a window rather than the editor with
// perhaps a project to open.
bool IsCliCommand(int argc, char** argv);
// Runs "tessello COMMAND ...": returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace tessello
