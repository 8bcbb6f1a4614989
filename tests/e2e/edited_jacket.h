// The sample jacket as a results file whose records a test first changes:
// the way the end-to-end tests make a results file with the data they
// need (a value no structure can have, an added concept, ...).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/jacket/jacket.h"

namespace e2e {

// The sample jacket (examples/jacket.txt below SOURCE) written as
// DIR/JACKET.QIN, its model first changed by EDIT.
template <typename Edit>
void WriteEditedJacket(const std::filesystem::path& source, const std::filesystem::path& dir, Edit edit) {
  jacket::Model model;
  std::string error;
  ASSERT_TRUE(jacket::ReadDescriptionFile((source / "examples/jacket.txt").string(), model, error)) << error;
  edit(model);
  ASSERT_EQ(jacket::WriteFile(model, (dir / "JACKET").string(), 6, error), 0) << error;
}

}  // namespace e2e
