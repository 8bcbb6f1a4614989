#include <gtest/gtest.h>
TEST(SessionProgram, Placeholder) {}
