/*
 * Spawns a program directly from an argument vector and blocks until that child has ended.
 */
#include "posix/childprocess.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
  if (program.empty())
    return -1;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (waitpid(child, &status, 0) < 0)
  {
    if (errno != EINTR)
      return -1;
  }
  // Exit statuses are 0 to 255, so -1 can't be mistaken for one; death by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
