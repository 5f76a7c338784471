#pragma once
// The shipped content of the source tree the tests were built from. The path
// is compiled into one support file only, so every other test source stays
// the same wherever the tree is checked out (and hits the compiler cache).
namespace Testing {
const char* ShippedContentDir();
} // namespace Testing

#define DM_CONTENT_DIR (::Testing::ShippedContentDir())
