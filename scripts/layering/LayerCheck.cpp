// layer_check: compiles one object of a layer library, then refuses it when
// the compiler read a header that the library's layer may not use. The build
// runs it as the library's compiler launcher:
//
//   layer_check <rules> <digest> [launcher...] <compiler> <arguments...>
//
// <rules> is the library's rules file (see LayerRules.h); <digest> is only
// there so that a change of the rules changes the compile command, which makes
// the build compile (and check) the library's objects again. What follows is
// run as it is: a launcher of the user's own (ccache) and the compiler.
//
// What the compiler read is taken from the dependency file it writes (-MF),
// so only code that is compiled counts, however its includes are spelt.

#include "DepFile.h"
#include "LayerRules.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Runs the command with this process's standard streams; its exit status, or
// 128 + the signal that ended it.
int Run(char **Command) {
  pid_t Child;
  int Failed = posix_spawnp(&Child, Command[0], nullptr, nullptr, Command, environ);
  if (Failed != 0) {
    std::cerr << "layering: cannot run " << Command[0] << '\n';
    return 127;
  }
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0) {
    if (errno != EINTR) {
      std::cerr << "layering: lost " << Command[0] << '\n';
      return 127;
    }
  }
  if (WIFEXITED(Status))
    return WEXITSTATUS(Status);
  return 128 + (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
}

struct TCompileFiles {
  std::string DepFile;
  std::string Object;
  bool SystemHeadersLeftOut = false;
};

// The dependency file and the object a compile command names (the last of
// each, as the compiler takes them).
TCompileFiles CompileFiles(int Count, char **Arguments) {
  TCompileFiles Files;
  for (int Index = 0; Index < Count; ++Index) {
    std::string Argument = Arguments[Index];
    std::string Next = Index + 1 < Count ? Arguments[Index + 1] : "";
    if (Argument == "-MF" || Argument == "-o") {
      (Argument == "-o" ? Files.Object : Files.DepFile) = Next;
      ++Index;
    } else if (Argument.starts_with("-MF")) {
      Files.DepFile = Argument.substr(3);
    } else if (Argument.starts_with("-Wp,-MD,") || Argument.starts_with("-Wp,-MMD,")) {
      Files.DepFile = Argument.substr(Argument.find(',', 4) + 1);
      Files.SystemHeadersLeftOut = Files.SystemHeadersLeftOut || Argument[6] == 'M';
    } else if (Argument == "-MMD" || Argument == "-MM") {
      Files.SystemHeadersLeftOut = true;
    }
  }
  return Files;
}

bool ReadFile(const std::string &Name, std::string &Text) {
  std::ifstream In(Name, std::ios::binary);
  if (!In)
    return false;
  std::ostringstream Buffer;
  Buffer << In.rdbuf();
  Text = Buffer.str();
  return true;
}

std::string WorkDir() {
  std::vector<char> Buffer(4096);
  while (getcwd(Buffer.data(), Buffer.size()) == nullptr)
    Buffer.resize(Buffer.size() * 2);
  return Buffer.data();
}

// Refuses the object: says why, and removes it so that nothing links it.
int Refuse(const std::vector<std::string> &Faults, const TCompileFiles &Files) {
  for (const std::string &Fault : Faults)
    std::cerr << "layering: " << Fault << '\n';
  std::cerr << "layering: refused across the layering rule; what each library may use is the "
               "layer graph at the top of CMakeLists.txt\n";
  if (!Files.Object.empty())
    std::remove(Files.Object.c_str());
  return 1;
}

} // namespace

int main(int Count, char **Arguments) {
  if (Count < 4) {
    std::cerr << "usage: layer_check <rules> <digest> <compile command...>\n";
    return 2;
  }
  int Status = Run(Arguments + 3);
  if (Status != 0)
    return Status;

  TCompileFiles Files = CompileFiles(Count - 3, Arguments + 3);
  if (Files.DepFile.empty())
    return Refuse({"the compile names no dependency file (-MF), so what it read is unknown"},
                  Files);
  if (Files.SystemHeadersLeftOut)
    return Refuse({"the compile leaves system headers out of its dependency file (-MMD)"}, Files);
  std::string RulesText, DepText;
  if (!ReadFile(Arguments[1], RulesText))
    return Refuse({std::string("cannot read the rules ") + Arguments[1]}, Files);
  if (!ReadFile(Files.DepFile, DepText))
    return Refuse({"cannot read the dependency file " + Files.DepFile}, Files);
  try {
    std::istringstream RulesIn(RulesText);
    TLayerRules Rules = ReadLayerRules(RulesIn);
    TPhysicalPaths Paths;
    std::vector<std::string> Faults =
        JudgeObject(Rules, DepFilePrerequisites(DepText), WorkDir(), Paths);
    if (!Faults.empty())
      return Refuse(Faults, Files);
  } catch (const std::exception &Error) {
    return Refuse({std::string(Arguments[1]) + ": " + Error.what()}, Files);
  }
  return 0;
}
