// Writes the sample jacket model as a results interface file:
// make_jacket [description] [name] (defaults examples/jacket.txt and
// JACKET), which gives the file <name>.QIN.
#include <cstdio>
#include <string>

#include "tools/jacket/jacket.h"

int main(int argc, char** argv) {
  const std::string description = argc > 1 ? argv[1] : "examples/jacket.txt";
  const std::string name = argc > 2 ? argv[2] : "JACKET";
  jacket::Model model;
  std::string error;
  if (!jacket::ReadDescriptionFile(description, model, error)) {
    std::fputs(("make_jacket: " + description + ": " + error + "\n").c_str(), stderr);
    return 1;
  }
  if (jacket::WriteFile(model, name, 6, error) != 0) {
    std::fputs(("make_jacket: " + name + ".QIN: " + error + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}
