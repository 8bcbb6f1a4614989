// A VELKOR results file laid out byte by byte, as a file written by this
// system looks on disk (integers of two single words, pointer mode 2): the
// key table in single positions from 1, header records, pointer tables
// and header lists in integer positions, records in single positions.  It
// is written in whole blocks of 1024 file words; the written length in the
// identification entry covers every block.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/fixture.h"

namespace velkor::test {

class ByteFile {
 public:
  explicit ByteFile(std::size_t blocks = 2) : bytes_(blocks * 8192, 0) {
    // The identification entry: LEN 7, precision 1, pointer mode 2, the
    // written length in file words.
    NameS(1, "VELKOR");
    const std::int32_t body[7] = {7, 0, 1, 2, static_cast<std::int32_t>(blocks * 1024), 0, 0};
    for (int k = 0; k < 7; ++k) S(4 + k, body[k]);
    key_ = 11;
  }

  void S(std::int64_t s, std::int32_t v) { std::memcpy(&bytes_[4 * (s - 1)], &v, 4); }
  void F(std::int64_t s, float v) { std::memcpy(&bytes_[4 * (s - 1)], &v, 4); }
  void I(std::int64_t i, std::int64_t v) { std::memcpy(&bytes_[8 * (i - 1)], &v, 8); }

  // A packed 8-character name: count word 2051, then the characters.
  static std::vector<std::int32_t> Packed(const std::string& name) {
    std::string t = name;
    t.resize(8, ' ');
    std::vector<std::int32_t> w(3);
    w[0] = 3 + 256 * 8;
    std::memcpy(&w[1], t.data(), 8);
    return w;
  }
  void NameS(std::int64_t s, const std::string& name) {
    const std::vector<std::int32_t> w = Packed(name);
    for (int k = 0; k < 3; ++k) S(s + k, w[static_cast<std::size_t>(k)]);
  }
  // In integer positions the packed words fill the first 12 of 24 bytes.
  void NameI(std::int64_t i, const std::string& name) {
    const std::vector<std::int32_t> w = Packed(name);
    std::memcpy(&bytes_[8 * (i - 1)], w.data(), 12);
  }

  // A key entry at the end of the key table so far.
  void Key(const std::string& name, std::vector<std::int32_t> body) {
    NameS(key_, name);
    for (std::size_t k = 0; k < body.size(); ++k) S(key_ + 3 + static_cast<std::int64_t>(k), body[k]);
    key_ += 3 + static_cast<std::int64_t>(body.size());
  }
  void Results(std::int32_t ref, std::int64_t list) {
    Key("RESULTS", {5, ref, static_cast<std::int32_t>(list & 0xffffffff), static_cast<std::int32_t>(list >> 32), 0});
  }
  void End() { Key("IEND", {5, 0, 0, 0, 0}); }
  std::int64_t KeyEnd() const { return key_; }

  // A header record at integer position P with its body; the position of
  // the word after it (where its table begins).
  std::int64_t HeaderRecord(std::int64_t P, const std::string& name, std::vector<std::int64_t> body) {
    NameI(P, name);
    for (std::size_t k = 0; k < body.size(); ++k) I(P + 3 + static_cast<std::int64_t>(k), body[k]);
    return P + 3 + static_cast<std::int64_t>(body.size());
  }
  // The header list of a superelement at P: a "PTAB" record and its slots.
  void HeaderList(std::int64_t P, std::int32_t ref, const std::vector<std::int64_t>& heads) {
    const std::int64_t n = static_cast<std::int64_t>(heads.size());
    const std::int64_t table = HeaderRecord(P, "PTAB", {5, 1, P + 8, n, n});
    I(table, ref);
    for (std::int64_t j = 1; j <= n; ++j) I(table + j, heads[static_cast<std::size_t>(j - 1)]);
  }

  void Write(const std::string& path) const { WriteBytes(path, bytes_); }

 private:
  std::vector<unsigned char> bytes_;
  std::int64_t key_ = 1;
};

}  // namespace velkor::test
