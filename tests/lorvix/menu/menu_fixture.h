// Shared set-up of the menu tests: every area back to its start, and a menu
// description parsed from a text held in the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/util/args.h"
#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/menu/menu.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"

namespace kvtest {

inline void ResetMenu() {
  ResetLorvix();
  utilka::ArgResetForTest();
  lorvix::MenuTreeResetForTest();
  lorvix::AvailabilityResetForTest();
  lorvix::CallbackResetForTest();
  lorvix::startupDialog = {};
}

// Split a description into lines and parse it under a fresh Root and
// MainWindow; returns the main menu bar.
inline lorvix::MenuItem* ParseText(const std::string& text) {
  static std::vector<std::string> store;
  static std::vector<const char*> lines;
  store.clear();
  lines.clear();
  std::size_t b = 0;
  while (b <= text.size()) {
    std::size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    store.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  for (const auto& s : store) lines.push_back(s.c_str());
  lorvix::MenuItem* root = lorvix::LxMenuItemAlloc(nullptr, lorvix::ItemType::Root);
  lorvix::menuTree.mainWindow = lorvix::LxMenuItemAlloc(root, lorvix::ItemType::MainWindow);
  lorvix::MenuItem* bar = lorvix::LxMenuParseLines(lorvix::menuTree.mainWindow, lines);
  lorvix::menuTree.menuBar = bar;
  return bar;
}

// The child of `node` labelled `label` (first label), or null.
inline lorvix::MenuItem* Child(const lorvix::MenuItem* node, const std::string& label) {
  for (const auto& c : node->children) {
    if (!c->label.empty() && c->label.front() == label) return c.get();
  }
  return nullptr;
}

}  // namespace kvtest
