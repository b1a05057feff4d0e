#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

// What one layer library may read, as the build writes it beside the graph
// (layering/<library>.rules in the build tree), one item a line:
//   layer <library>             the library whose objects are checked
//   project <folder>            the source tree, for shorter names in messages
//   roots <folder>              the include roots' folder (once per spelling)
//   allow <owner>               whose headers the library may read
//   folder <layer> <folder>     a source folder of a layer
//   claim <owner> <path>        headers of an owner: a layer's build folder, a
//                               package's include folder, a folder or file of
//                               the compiler's or libc's own
// Paths are physical (symbolic links resolved). A header belongs to the owner
// of the longest folder or file that holds it; one that nothing holds belongs
// to no one and is refused.
struct TLayerRules {
  std::string Layer;
  std::string ProjectDir;
  std::vector<std::string> Roots;
  std::set<std::string> Allowed;
  std::set<std::string> Layers;
  std::vector<std::string> SourceFolders;
  std::map<std::string, std::string> Owners;
};

// Throws std::runtime_error naming the line it cannot read.
TLayerRules ReadLayerRules(std::istream &In);

// Physical paths, resolved once per folder.
class TPhysicalPaths {
public:
  std::string Of(const std::string &Path);

private:
  std::string Folder(const std::string &Path);
  std::map<std::string, std::string> Folders;
};

// The faults of one compiled object, one message a fault: Prerequisites as
// the dependency file names them (source first), relative ones taken from
// WorkDir, the folder the compiler ran in.
std::vector<std::string> JudgeObject(const TLayerRules &Rules,
                                     const std::vector<std::string> &Prerequisites,
                                     const std::string &WorkDir, TPhysicalPaths &Paths);
