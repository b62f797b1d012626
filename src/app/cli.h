#pragma once

namespace tessello {

// Whether the arguments are a command line to run without a window rather than the editor with
// files to open (a project, or photos for a new collage).
bool IsCliCommand(int argc, char** argv);
// Runs "tessello COMMAND ...": returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace tessello
