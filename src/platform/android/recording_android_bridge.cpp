/*
 * Records Java calls and imitates just enough of intents to recognise a text share. Objects are
 * ids into a map of instances; setters fill in an intent's instance, createChooser makes a second
 * intent that wraps the first, and startActivity follows that link and reports a share through
 * on_share. Calls are recorded before they are acted on, so those with no effect here show up as
 * well.
 */
#include "platform/android/desktop_android_bridge.h"

namespace platform {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

// Null when the index is past the end or the argument is not text. The pointer leads into args and
// is good only as long as args is.
const std::string* text_at(const std::vector<JavaValue>& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

JavaObject object_at(const std::vector<JavaValue>& args, std::size_t i) {
  if (i >= args.size()) return {};
  if (auto* object = std::get_if<JavaObject>(&args[i])) return *object;
  return {};
}

}  // namespace

// A field read returns early because it takes no parentheses. Other kinds list their arguments, so
// a constructor of class A with text x and a null gives: construct A("x", null).
std::string describe(const JavaCall& call) {
  std::string out;
  switch (call.kind) {
    case JavaCallKind::construct: out = "construct " + call.class_name; break;
    case JavaCallKind::get_static: return "get_static " + call.class_name + "." + call.member;
    case JavaCallKind::call_static: out = "call_static " + call.class_name + "." + call.member; break;
    case JavaCallKind::call: out = "call " + call.class_name + "." + call.member; break;
  }
  out += "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) out += (i ? ", " : "") + call.arguments[i];
  return out + ")";
}

JavaObject RecordingAndroidBridge::make(std::string class_name) {
  // Ids count up from 1, which keeps id 0 free to mean null.
  const JavaObject object{next_id_++};
  objects_[object.id].class_name = std::move(class_name);
  return object;
}

std::string RecordingAndroidBridge::class_of(JavaObject object) const {
  auto it = objects_.find(object.id);
  return it == objects_.end() ? std::string() : it->second.class_name;
}

std::string RecordingAndroidBridge::describe_value(const JavaValue& value) const {
  if (auto* text = std::get_if<std::string>(&value)) return '"' + *text + '"';
  // A null object fails the second test and reads "null", like an empty value. An id the bridge
  // does not know has an empty class name, so id 7 would read "#7".
  if (auto* object = std::get_if<JavaObject>(&value); object && *object) {
    return class_of(*object) + "#" + std::to_string(object->id);
  }
  return "null";
}

std::vector<std::string> RecordingAndroidBridge::describe_values(const std::vector<JavaValue>& values) const {
  std::vector<std::string> out;
  for (const JavaValue& v : values) out.push_back(describe_value(v));
  return out;
}

// Arguments are only recorded. An intent built with an action argument still has no action until
// setAction is called.
JavaObject RecordingAndroidBridge::new_object(std::string_view class_name, const std::vector<JavaValue>& args) {
  calls_.push_back({JavaCallKind::construct, std::string(class_name), {}, describe_values(args)});
  return make(std::string(class_name));
}

JavaValue RecordingAndroidBridge::get_static(std::string_view class_name, std::string_view field) {
  calls_.push_back({JavaCallKind::get_static, std::string(class_name), std::string(field), {}});
  if (class_name == kIntentClass) {
    // The game passes these constants back to setAction and putExtra, and startActivity compares
    // against the same ones, so both sides must agree.
    if (field == "ACTION_SEND") return std::string(kActionSend);
    if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
    if (field == "EXTRA_TEXT") return std::string(kExtraText);
  }
  // Answers for whatever class is asked, and each read makes a new activity with its own id.
  if (field == "currentActivity") return make(std::string(kActivityClass));
  return {};
}

JavaValue RecordingAndroidBridge::call_static(std::string_view class_name, std::string_view method,
                                              const std::vector<JavaValue>& args) {
  calls_.push_back({JavaCallKind::call_static, std::string(class_name), std::string(method), describe_values(args)});
  if (class_name == kIntentClass && method == "createChooser") {
    const JavaObject chooser = make(std::string(kIntentClass));
    Instance& instance = objects_[chooser.id];
    // The chooser has the intent class too; a non-null wrapped object is what tells it from a
    // plain intent.
    instance.wrapped = object_at(args, 0);
    if (const std::string* title = text_at(args, 1)) instance.title = *title;
    return chooser;
  }
  return {};
}

JavaValue RecordingAndroidBridge::call(JavaObject target, std::string_view method, const std::vector<JavaValue>& args) {
  auto it = objects_.find(target.id);
  // An unknown or null target is recorded under the class name "null" before the call gives up.
  calls_.push_back({JavaCallKind::call, it == objects_.end() ? std::string("null") : it->second.class_name,
                    std::string(method), describe_values(args)});
  if (it == objects_.end()) return {};
  Instance& instance = it->second;
  // Arguments of the wrong kind leave the intent unchanged, and any method name returns the
  // target, so chained calls keep working.
  if (instance.class_name == kIntentClass) {
    if (method == "setAction" && text_at(args, 0)) instance.action = *text_at(args, 0);
    if (method == "setType" && text_at(args, 0)) instance.type = *text_at(args, 0);
    if (method == "putExtra" && text_at(args, 0) && text_at(args, 1))
      instance.extras[*text_at(args, 0)] = *text_at(args, 1);
    return target;  // the intent's setters return the intent
  }
  if (instance.class_name == kActivityClass && method == "startActivity") {
    JavaObject started = object_at(args, 0);
    auto found = objects_.find(started.id);
    if (found == objects_.end()) return {};
    JavaShare share;
    const Instance* intent = &found->second;
    share.title = intent->title;
    // One level of wrapping is followed. An intent started directly is checked itself, and its
    // share has an empty title.
    if (intent->wrapped) {
      auto inner = objects_.find(intent->wrapped.id);
      if (inner == objects_.end()) return {};
      intent = &inner->second;
    }
    // Both must match exactly: a send intent of type "image/png" is recorded as a call but not as
    // a share.
    if (intent->action != kActionSend || intent->type != "text/plain") return {};
    // A missing subject or text leaves that part of the share empty.
    if (auto s = intent->extras.find(std::string(kExtraSubject)); s != intent->extras.end()) share.subject = s->second;
    if (auto t = intent->extras.find(std::string(kExtraText)); t != intent->extras.end()) share.text = t->second;
    // Stored before the hook runs, so shares() already includes it inside on_share.
    shares_.push_back(share);
    on_share(shares_.back());
  }
  return {};
}

}  // namespace platform
