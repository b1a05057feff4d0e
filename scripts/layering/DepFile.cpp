#include "DepFile.h"

namespace {

// Splits one logical line into names, undoing the make escapes.
std::vector<std::string> LineNames(const std::string &Line) {
  std::vector<std::string> Names;
  std::string Name;
  bool InName = false;
  for (std::size_t At = 0; At < Line.size(); ++At) {
    char C = Line[At];
    if (C == '\\' && At + 1 < Line.size() && (Line[At + 1] == ' ' || Line[At + 1] == '#')) {
      Name += Line[++At];
      InName = true;
    } else if (C == '$' && At + 1 < Line.size() && Line[At + 1] == '$') {
      Name += '$';
      ++At;
      InName = true;
    } else if (C == ' ' || C == '\t' || C == '\r') {
      if (InName)
        Names.push_back(Name);
      Name.clear();
      InName = false;
    } else {
      Name += C;
      InName = true;
    }
  }
  if (InName)
    Names.push_back(Name);
  return Names;
}

} // namespace

std::vector<std::string> DepFilePrerequisites(const std::string &Text) {
  // Joins continued lines; the first logical line that holds a rule is the
  // object's own (further rules, as -MP writes them, name no prerequisites).
  std::string Line;
  std::size_t At = 0;
  while (At < Text.size()) {
    Line.clear();
    while (At < Text.size()) {
      char C = Text[At++];
      if (C == '\\' && At < Text.size() && (Text[At] == '\n' || Text[At] == '\r')) {
        if (Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n')
          ++At;
        ++At;
        Line += ' ';
      } else if (C == '\n') {
        break;
      } else {
        Line += C;
      }
    }
    std::vector<std::string> Names = LineNames(Line);
    for (std::size_t Index = 0; Index < Names.size(); ++Index) {
      const std::string &Name = Names[Index];
      if (Name == ":" || Name.back() == ':')
        return std::vector<std::string>(Names.begin() + Index + 1, Names.end());
    }
  }
  return {};
}
