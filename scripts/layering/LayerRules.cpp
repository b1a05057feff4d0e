/*
 * Checks what one compiled object read against the rules of its layer library. ReadLayerRules
 * turns the rules text into a TLayerRules. JudgeObject then takes each prerequisite of the
 * dependency file, makes it absolute from the working folder, and resolves it to a physical path
 * through a TPhysicalPaths. It finds that path's owner as the longest claimed folder or file
 * holding it, and reports a fault when the owner is not allowed, when a ".." step climbs out of a
 * source folder, or when another layer's header is reached outside the include roots.
 */
#include "LayerRules.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace {

bool IsUnder(const std::string &Path, const std::string &Folder) {
  // A prefix match alone is not enough: "/a/bc" starts with "/a/b" but lies outside it, so the
  // next character must be a slash, unless Folder already ends in one (as "/" does).
  if (Path.size() < Folder.size() || Path.compare(0, Folder.size(), Folder) != 0)
    return false;
  return Path.size() == Folder.size() || Folder.back() == '/' || Path[Folder.size()] == '/';
}

std::string Parent(const std::string &Path) {
  std::size_t Slash = Path.find_last_of('/');
  if (Slash == std::string::npos)
    return "";
  // "/a/b" gives "/a" and "/a" gives "/"; a name with no slash has no parent and gives "".
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// An absolute path without "." steps, and with each ".." step taken back
// as written, symbolic links or not.
std::string Lexical(const std::string &Path) {
  std::vector<std::string> Steps;
  std::size_t At = 0;
  // "<=" makes the loop also handle the empty step after a trailing slash, so the last step is
  // never skipped; "/a/./b/../c" gives "/a/c", and a ".." at the root stays at "/".
  while (At <= Path.size()) {
    std::size_t End = Path.find('/', At);
    if (End == std::string::npos)
      End = Path.size();
    std::string Step = Path.substr(At, End - At);
    if (Step == "..") {
      if (!Steps.empty())
        Steps.pop_back();
    } else if (!Step.empty() && Step != ".") {
      Steps.push_back(Step);
    }
    At = End + 1;
  }
  std::string Normal;
  for (const std::string &Step : Steps)
    Normal += "/" + Step;
  return Normal.empty() ? "/" : Normal;
}

// "<owner>" of the longest claimed folder or file holding Path, or "".
std::string OwnerOf(const TLayerRules &Rules, std::string Path) {
  // Owners holds exact paths, so trying the path itself and then each parent in turn finds the
  // longest claimed holder first; the walk stops after "/" (or at "" for a relative path).
  while (!Path.empty()) {
    auto Found = Rules.Owners.find(Path);
    if (Found != Rules.Owners.end())
      return Found->second;
    if (Path == "/")
      break;
    Path = Parent(Path);
  }
  return "";
}

std::string Shown(const TLayerRules &Rules, const std::string &Path) {
  // A path equal to the project folder itself is shown whole, since there is no name after it to
  // cut out.
  if (!Rules.ProjectDir.empty() && IsUnder(Path, Rules.ProjectDir) &&
      Path.size() > Rules.ProjectDir.size())
    return Path.substr(Rules.ProjectDir.size() + 1);
  return Path;
}

bool InSourceFolder(const TLayerRules &Rules, const std::string &Physical) {
  for (const std::string &Folder : Rules.SourceFolders)
    if (IsUnder(Physical, Folder))
      return true;
  return false;
}

// The folder a ".." step of Path climbs out of when that folder is one of the
// layers' source folders (through an include root or not), else "".
std::string ClimbOutOfSources(const TLayerRules &Rules, const std::string &Path,
                              TPhysicalPaths &Paths) {
  std::size_t At = 0;
  // Only a whole ".." step counts: in "/src/core/../ui/x.h" the prefix "/src/core" is resolved and
  // tested, while "/..." is passed over because the character after ".." is not a slash. The first
  // such step that leaves a source folder is the one returned.
  while ((At = Path.find("/..", At)) != std::string::npos) {
    std::size_t End = At + 3;
    if (End == Path.size() || Path[End] == '/') {
      std::string Prefix = Path.substr(0, At);
      if (!Prefix.empty()) {
        std::string Physical = Paths.Of(Prefix);
        if (InSourceFolder(Rules, Physical))
          return Physical;
      }
    }
    At = End;
  }
  return "";
}

} // namespace

TLayerRules ReadLayerRules(std::istream &In) {
  TLayerRules Rules;
  std::string Line;
  while (std::getline(In, Line)) {
    if (Line.empty())
      continue;
    // The key is everything before the first blank; "folder" and "claim" need a second blank to
    // split owner from path, and a line missing it is refused below.
    std::size_t Blank = Line.find(' ');
    std::string Key = Line.substr(0, Blank);
    std::string Rest = Blank == std::string::npos ? "" : Line.substr(Blank + 1);
    std::size_t Second = Rest.find(' ');
    if (Key == "layer") {
      Rules.Layer = Rest;
    } else if (Key == "project") {
      Rules.ProjectDir = Rest;
    } else if (Key == "roots") {
      Rules.Roots.push_back(Rest);
    } else if (Key == "allow") {
      Rules.Allowed.insert(Rest);
    } else if ((Key == "folder" || Key == "claim") && Second != std::string::npos) {
      std::string Owner = Rest.substr(0, Second);
      std::string Path = Rest.substr(Second + 1);
      // A path given twice keeps the owner of its last line.
      Rules.Owners[Path] = Owner;
      if (Key == "folder") {
        Rules.Layers.insert(Owner);
        Rules.SourceFolders.push_back(Path);
      }
    } else {
      throw std::runtime_error("unreadable rule: " + Line);
    }
  }
  if (Rules.Layer.empty())
    throw std::runtime_error("the rules name no layer");
  // A library may always read its own headers, whatever the allow lines say.
  Rules.Allowed.insert(Rules.Layer);
  return Rules;
}

std::string TPhysicalPaths::Folder(const std::string &Path) {
  auto Found = Folders.find(Path);
  if (Found != Folders.end())
    return Found->second;
  char Resolved[PATH_MAX];
  // A path that does not exist cannot be resolved by realpath, so its lexical form is cached and
  // used instead.
  std::string Physical = realpath(Path.c_str(), Resolved) ? Resolved : Lexical(Path);
  Folders.emplace(Path, Physical);
  return Physical;
}

std::string TPhysicalPaths::Of(const std::string &Path) {
  std::string Folder = Parent(Path);
  // Only the folder is resolved, and the last name is added back, so many headers in one folder
  // cost one realpath; a path with no folder or ending in "." or ".." is resolved whole, as that
  // last step is itself a folder move.
  if (Folder.empty() || Path.ends_with("/..") || Path.ends_with("/."))
    return this->Folder(Path);
  struct stat Status;
  // A last step that is a symbolic link must itself be followed, or the header would seem to lie
  // beside the link rather than where it points.
  if (lstat(Path.c_str(), &Status) == 0 && S_ISLNK(Status.st_mode))
    return this->Folder(Path);
  std::string Physical = this->Folder(Folder);
  // "/stdio.h" under folder "/usr/include" gives "/usr/include/stdio.h"; a folder of "/" gives ""
  // so the result is "/x", not "//x".
  return (Physical == "/" ? "" : Physical) + Path.substr(Path.find_last_of('/'));
}

std::vector<std::string> JudgeObject(const TLayerRules &Rules,
                                     const std::vector<std::string> &Prerequisites,
                                     const std::string &WorkDir, TPhysicalPaths &Paths) {
  if (Prerequisites.empty())
    return {"the dependency file names no source"};
  const std::string &Layer = Rules.Layer;
  std::vector<std::string> Faults;
  std::string Source;
  // Of each owner only the first header read is told: the one the library's
  // code included, not those that header went on to read.
  std::set<std::string> Told;
  for (std::size_t Index = 0; Index < Prerequisites.size(); ++Index) {
    const std::string &Spelt = Prerequisites[Index];
    // Relative names are taken from the compiler's working folder; a name starting with "/" is
    // used as written.
    std::string Path = Spelt.front() == '/' ? Spelt : WorkDir + "/" + Spelt;
    std::string Physical = Paths.Of(Path);
    std::string Owner = OwnerOf(Rules, Physical);
    bool Allowed = Rules.Allowed.count(Owner) > 0;
    if (Index == 0) {
      // The source is the library's own wherever it lies, unless it lies in a
      // folder of another library that the library may not use.
      Source = Shown(Rules, Physical);
      if (!Owner.empty() && !Allowed)
        Faults.push_back(Source + " is compiled into " + Layer + " but belongs to " + Owner +
                         ", which " + Layer + " may not use");
      continue;
    }
    std::string Reads = Source + " (library " + Layer + ") reads " + Shown(Rules, Physical);
    // This fault is added for every header it applies to; only the owner faults below are limited
    // to one per owner.
    std::string Climbed = ClimbOutOfSources(Rules, Path, Paths);
    if (!Climbed.empty())
      Faults.push_back(Reads + " with a \"..\" step out of " + Shown(Rules, Climbed) +
                       "/; name a project header from its layer's folder");
    std::string Why;
    if (Owner.empty()) {
      Why = ", which belongs to no library " + Layer + " may use, nor to the compiler or libc";
    } else if (!Allowed) {
      Why = ", a header of " + Owner + ", which " + Layer + " may not use";
    } else if (Climbed.empty() && Owner != Layer && Rules.Layers.count(Owner) > 0) {
      std::string Spelling = Lexical(Path);
      bool ThroughRoot = false;
      for (const std::string &Root : Rules.Roots)
        ThroughRoot = ThroughRoot || IsUnder(Spelling, Root);
      if (!ThroughRoot)
        Why = ", a header of " + Owner + ", by a path outside the include roots; name it from " +
              Owner + "'s folder";
    }
    // Told also holds "", so headers that belong to no one are reported only once too.
    if (!Why.empty() && Told.insert(Owner).second)
      Faults.push_back(Reads + Why);
  }
  return Faults;
}
