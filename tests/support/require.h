#pragma once
// Fixture accessors hand out references; when the object is missing, the test fails naming it
// instead of dereferencing null. The exception ends the test, and GoogleTest reports its text.

#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

class MissingObject : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// *found, or a failure "<what> is missing" when found is null.
template <class T>
T& require(T* found, std::string_view what) {
  if (found == nullptr) throw MissingObject(std::string(what) + " is missing");
  return *found;
}

}  // namespace testing_support
