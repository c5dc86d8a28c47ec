// Bindable operations: each script class's table of named operations, called with no argument or
// one int, float or string; an int is accepted where a float is taken; wrong kinds and unknown
// names are reported, and the failed call does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using Lines = std::vector<std::string>;

// Each bound method appends its own name and the argument it received to calls, so a test can tell
// from one list which method ran, how often, and whether the value arrived unchanged.
class Target : public Script<Target> {
 public:
  static constexpr std::string_view kClassName = "Target";
  // Only a name and a member pointer are passed, so the argument kind of an operation comes from
  // the method's parameter type: int gives integer, float gives real, and std::string gives text
  // whether taken by value (set_name) or by const reference (rename). Changing a parameter type
  // here changes which calls are accepted.
  static void bind_operations(OperationTable& ops) {
    ops.add("Reset", &Target::reset);
    ops.add("SetLevel", &Target::set_level);
    ops.add("SetVolume", &Target::set_volume);
    ops.add("SetName", &Target::set_name);
    ops.add("Rename", &Target::rename);
  }

  void reset() { calls.push_back("reset()"); }
  void set_level(int level) { calls.push_back("set_level(" + std::to_string(level) + ")"); }
  // format_float writes 0.5f as "0.5" and 3.0f as "3", while std::to_string would give "0.500000"
  // and "3.000000". The expected strings in the cases below rely on the short form.
  void set_volume(float volume) { calls.push_back("set_volume(" + format_float(volume) + ")"); }
  void set_name(std::string name) { calls.push_back("set_name(" + name + ")"); }
  void rename(const std::string& name) { calls.push_back("rename(" + name + ")"); }

  Lines calls;
};

// A script without operations of its own.
class Plain : public Script<Plain> {
 public:
  static constexpr std::string_view kClassName = "Plain";
};

// One call through the table: the operation's name, the argument handed over, the result, and the
// line that the call should leave in Target::calls.
struct CallCase {
  const char* name;
  const char* operation;
  Argument argument;
  CallResult expected;
  const char* expected_call;  // null: nothing is called
};

class OperationCallTest : public ::testing::TestWithParam<CallCase> {};

// Two objects carry the same script class, and the operation is called on only one of them. The
// result code and the recorded calls are checked separately, so a call that reports wrong_argument
// but still reaches the method would fail.
TEST_P(OperationCallTest, CallsOnlyWithAMatchingArgument) {
  const CallCase& c = GetParam();
  HeadlessWorld w;
  Target& target = w.world().create("target").add_component<Target>();
  Target& bystander = w.world().create("bystander").add_component<Target>();
  const OperationTable* ops = target.operations();
  ASSERT_NE(ops, nullptr);

  EXPECT_EQ(ops->call(target, c.operation, c.argument), c.expected);
  // The null test has to come first, because building a std::string from a null pointer is
  // undefined. For a refused call the expected list is empty.
  EXPECT_EQ(target.calls, c.expected_call ? Lines{c.expected_call} : Lines{});
  // Both instances use the same table, so this shows that the call goes to the object passed in
  // and not to another one of its class.
  EXPECT_EQ(bystander.calls, Lines{});
}

// Conversion goes one way only: SetVolume accepts the int 3 and records "set_volume(3)", while
// SetLevel refuses 3.0f even though it is a whole number. Text is not parsed, so "3" is no int,
// and an empty string still counts as a string, not as a missing argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperationCallTest,
    ::testing::Values(
        CallCase{"NoneTakesNothing", "Reset", Argument{}, CallResult::ok, "reset()"},
        CallCase{"NoneRefusesInt", "Reset", Argument{1}, CallResult::wrong_argument, nullptr},
        CallCase{"NoneRefusesString", "Reset", Argument{std::string("x")}, CallResult::wrong_argument, nullptr},
        CallCase{"IntTakesInt", "SetLevel", Argument{3}, CallResult::ok, "set_level(3)"},
        CallCase{"IntTakesNegativeInt", "SetLevel", Argument{-7}, CallResult::ok, "set_level(-7)"},
        CallCase{"IntRefusesFloat", "SetLevel", Argument{3.0f}, CallResult::wrong_argument, nullptr},
        CallCase{"IntRefusesString", "SetLevel", Argument{std::string("3")}, CallResult::wrong_argument, nullptr},
        CallCase{"IntRefusesNothing", "SetLevel", Argument{}, CallResult::wrong_argument, nullptr},
        CallCase{"FloatTakesFloat", "SetVolume", Argument{0.5f}, CallResult::ok, "set_volume(0.5)"},
        CallCase{"FloatTakesInt", "SetVolume", Argument{3}, CallResult::ok, "set_volume(3)"},
        CallCase{"FloatRefusesString", "SetVolume", Argument{std::string("0.5")}, CallResult::wrong_argument, nullptr},
        CallCase{"FloatRefusesNothing", "SetVolume", Argument{}, CallResult::wrong_argument, nullptr},
        CallCase{"StringTakesString", "SetName", Argument{std::string("Ann")}, CallResult::ok, "set_name(Ann)"},
        CallCase{"StringTakesEmptyString", "SetName", Argument{std::string()}, CallResult::ok, "set_name()"},
        CallCase{"StringRefusesInt", "SetName", Argument{5}, CallResult::wrong_argument, nullptr},
        CallCase{"StringRefusesNothing", "SetName", Argument{}, CallResult::wrong_argument, nullptr},
        CallCase{"StringByReference", "Rename", Argument{std::string("Bob")}, CallResult::ok, "rename(Bob)"},
        CallCase{"UnknownName", "Explode", Argument{}, CallResult::unknown_operation, nullptr},
        CallCase{"UnknownNameWithArgument", "Explode", Argument{2}, CallResult::unknown_operation, nullptr},
        CallCase{"NamesMatchExactly", "reset", Argument{}, CallResult::unknown_operation, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown name reports the kind none, the same as Reset, which really takes nothing. The kind
// alone therefore can't tell whether an operation exists; contains() gives that answer, and the
// loop checks both.
TEST(OperationsTest, TableKnowsEachOperationsArgumentKind) {
  HeadlessWorld w;
  const OperationTable& ops = *w.world().create("t").add_component<Target>().operations();
  const std::vector<std::pair<const char*, ArgumentKind>> expected{
      {"Reset", ArgumentKind::none},   {"SetLevel", ArgumentKind::integer}, {"SetVolume", ArgumentKind::real},
      {"SetName", ArgumentKind::text}, {"Rename", ArgumentKind::text},      {"Explode", ArgumentKind::none}};
  for (const auto& [name, kind] : expected) {
    EXPECT_EQ(ops.argument_kind(name), kind) << name;
    EXPECT_EQ(ops.contains(name), std::string_view(name) != "Explode") << name;
  }
}

// Plain binds nothing yet still has a table, an empty one, so callers get unknown_operation
// instead of a null pointer. Reset, bound by Target, must not show up there.
TEST(OperationsTest, EachScriptClassHasItsOwnTable) {
  HeadlessWorld w;
  Target& target = w.world().create("t").add_component<Target>();
  Plain& plain = w.world().create("p").add_component<Plain>();
  Target& another = w.world().create("t2").add_component<Target>();

  ASSERT_NE(plain.operations(), nullptr);
  EXPECT_FALSE(plain.operations()->contains("Reset"));
  EXPECT_EQ(plain.operations()->call(plain, "Reset", {}), CallResult::unknown_operation);
  // Comparing the pointers, not the contents, proves that the two Target instances share a single
  // table.
  EXPECT_EQ(target.operations(), another.operations()) << "one table per class, shared by its instances";
  EXPECT_EQ(target.class_name(), "Target");
  EXPECT_EQ(plain.class_name(), "Plain");
}

// Text is printed in quotes and numbers are not, so the string "3" and the int 3 stay
// distinguishable. No argument prints as nothing at all.
TEST(OperationsTest, ArgumentsAreDescribedAsTheConsolePrintsThem) {
  EXPECT_EQ(describe_argument(Argument{}), "");
  EXPECT_EQ(describe_argument(Argument{3}), "3");
  EXPECT_EQ(describe_argument(Argument{-12}), "-12");
  EXPECT_EQ(describe_argument(Argument{0.5f}), "0.5");
  EXPECT_EQ(describe_argument(Argument{std::string("text")}), "\"text\"");
  EXPECT_EQ(argument_kind_name(ArgumentKind::none), "none");
  EXPECT_EQ(argument_kind_name(ArgumentKind::integer), "int");
  EXPECT_EQ(argument_kind_name(ArgumentKind::real), "float");
  EXPECT_EQ(argument_kind_name(ArgumentKind::text), "string");
}

}  // namespace
}  // namespace eng
