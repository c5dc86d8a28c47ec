#include "game_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <unistd.h>

#include "backends/desktop_platform.h"
#include "console/ad_commands.h"
#include "console/combat_commands.h"
#include "console/console.h"
#include "console/console_overlay.h"
#include "console/input_commands.h"
#include "console/line_reader.h"
#include "console/perf_commands.h"
#include "console/render_commands.h"
#include "console/reward_commands.h"
#include "console/screenshot_commands.h"
#include "console/settings_commands.h"
#include "console/survival_commands.h"
#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/game_content.h"
#include "content/settings/game_settings.h"
#include "content/ui/notice.h"
#include "demo_script.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/deferred_output_audio_backend.h"
#include "engine/core/thread_cpu_clock.h"
#include "engine/core/world.h"
#include "engine/input/input_router.h"
#include "engine/log/log.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_signature.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/model_viewport.h"
#include "engine/render/picture_files.h"
#include "engine/render/ui_painter.h"
#include "engine/settings/settings.h"
#include "engine/store/sqlite_store.h"
#include "frame_timing.h"
#include "platform/quality/quality_settings.h"
#include "save_notices.h"
#include "window/frame_pacing.h"
#include "window/sdl_window.h"
#include "window/window_drawing.h"
#include "window/window_settings.h"

namespace app {

bool parse_screen_size(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t used_w = 0;
    std::size_t used_h = 0;
    const int w = std::stoi(text.substr(0, x), &used_w);
    const int h = std::stoi(text.substr(x + 1), &used_h);
    if (used_w != x || used_h != text.size() - x - 1 || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string default_save_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/korvalent";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/korvalent";
  return "korvalent-save";
}

namespace {

// The object whose view fills the screen in a fight.
constexpr const char* kMainCameraTag = "MainCamera";
// The scene loader's full-screen card, shown while a level loads.
constexpr const char* kLoadingScreenTag = "LoadingScreen";
// How often an idle window runs a frame when no event wakes it: often enough for a clock's
// seconds and timed menu changes, rare enough to cost almost nothing.
constexpr int kIdleTickMs = 50;

class HeadlessHost : public FrameHost {
 public:
  HeadlessHost(eng::World& world, double dt, FrameTiming& timing) : world_(world), dt_(dt), timing_(timing) {}
  void run_frames(int count) override {
    for (int i = 0; i < count && !world_.quit_requested(); ++i) {
      const std::chrono::nanoseconds cpu_before = FrameTiming::thread_cpu();
      world_.run_frames(1, dt_);
      // The world's own measure of the frame's scripts and physics, without the GUI pass.
      const eng::FrameTimings& took = world_.last_frame_timings();
      timing_.add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::duration<double>(took.logic + took.physics)),
                  FrameTiming::thread_cpu() - cpu_before);
    }
  }
  // Headless time is frames of the fixed frame time.
  int run_seconds(double seconds) override {
    const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-6));
    run_frames(frames);
    return frames;
  }

 private:
  eng::World& world_;
  double dt_;
  FrameTiming& timing_;
};

// The wall clock, for "when was the first frame drawn" as a benchmark started outside sees it.
double unix_seconds_now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// What the quality setting in use asks of the renderer (the defaults when none is installed).
eng::RenderQuality render_quality(eng::World& world) {
  eng::RenderQuality q;
  if (const platform::QualitySettings* settings = platform::quality_settings(world)) {
    const platform::QualityPreset& p = settings->current();
    q = {.render_scale = p.render_scale,
         .shadow_size = p.shadow_size,
         .soft_shadows = p.soft_shadows,
         .effect_density = p.effect_density,
         .draw_distance = p.draw_distance};
  }
  return q;
}

// After a frame was painted: the world's shaders are linked while the loading card shows, one a
// frame, so that a level's first frame does not wait for them and the menus never hold them; a
// shader that failed is logged once.
void after_painting(eng::World& world, eng::gl::GlRenderer& renderer) {
  if (world.find_with_tag(kLoadingScreenTag)) renderer.prepare_world();
  if (std::string error = renderer.take_error(); !error.empty()) world.log().error("cannot draw the world: " + error);
}

}  // namespace

// Headless frames' GL: the fonts, an off-screen context and the renderer, made together on a
// thread of their own while the save opens and the data is read, so that the first frame does
// not wait for the driver's loading; failure says why when there is none.
struct OffscreenGl {
  std::unique_ptr<eng::FontLibrary> fonts;
  std::unique_ptr<eng::gl::OffscreenContext> context;
  std::unique_ptr<eng::gl::GlRenderer> renderer;
  std::string failure;
  // Set once all of the above is gone: the thread that made the context ends only then, as a
  // driver that keeps state per thread (Mesa) expects of the thread it was started on.
  std::promise<void> released;

  ~OffscreenGl() {
    // The renderer gives its GL objects back in its context, on whichever thread ends it.
    if (context) context->make_current();
    renderer.reset();
    context.reset();
    fonts.reset();
    released.set_value();
  }
};

namespace {

std::shared_ptr<OffscreenGl> make_offscreen_gl(const std::filesystem::path& assets, eng::Log& log,
                                               StartupTrace& startup) {
  using Clock = StartupTrace::Clock;
  auto gl = std::make_shared<OffscreenGl>();
  auto began = Clock::now();
  gl->fonts = std::make_unique<eng::FontLibrary>(eng::fonts_folder(assets));
  startup.note_beside("fonts", Clock::now() - began);
  if (!gl->fonts->ok()) {
    gl->failure = gl->fonts->error();
    return gl;
  }
  std::string reason;
  began = Clock::now();
  gl->context = eng::gl::OffscreenContext::create(reason);
  startup.note_beside("GL context", Clock::now() - began);
  if (!gl->context) {
    gl->failure = "no off-screen OpenGL: " + reason;
    return gl;
  }
  began = Clock::now();
  gl->renderer = eng::gl::GlRenderer::create(*gl->fonts, eng::picture_files(assets, &log), reason);
  startup.note_beside("renderer", Clock::now() - began);
  if (!gl->renderer) gl->failure = "no off-screen OpenGL: " + reason;
  // The main thread draws with it from now on.
  gl->context->release_current();
  return gl;
}

// Headless screenshots: the same OpenGL renderer as the window's, in an off-screen context that
// a thread began making when the game started; the first screenshot or drawn frame waits for it.
class OffscreenCapture {
 public:
  OffscreenCapture(eng::World& world, std::future<std::shared_ptr<OffscreenGl>> starting, StartupTrace& startup)
      : world_(world), starting_(std::move(starting)), startup_(startup) {}
  bool capture(eng::PixelImage& out, std::string& why) {
    if (!ready(why)) return false;
    eng::gl::GlRenderer& renderer = *gl_->renderer;
    const int w = world_.screen().width;
    const int h = world_.screen().height;
    renderer.set_target(gl_->context->framebuffer(w, h));
    renderer.set_quality(render_quality(world_));
    eng::UiPainter().paint_frame(world_, renderer, w, h);
    return renderer.read_pixels(out, why);
  }
  int draw_calls() const { return has_renderer() ? gl_->renderer->draw_calls() : 0; }
  long long vertices() const { return has_renderer() ? gl_->renderer->vertices() : 0; }
  // Draws the frame without reading it back; waits until the GPU has finished it unless told not
  // to (a frame timed as the main thread's share only).
  bool draw(bool wait_for_gpu = true) {
    std::string why;
    if (!ready(why)) return false;
    eng::gl::GlRenderer& renderer = *gl_->renderer;
    const int w = world_.screen().width;
    const int h = world_.screen().height;
    renderer.set_target(gl_->context->framebuffer(w, h));
    renderer.set_quality(render_quality(world_));
    eng::UiPainter().paint_frame(world_, renderer, w, h);
    after_painting(world_, renderer);
    if (wait_for_gpu) renderer.finish();
    if (!first_drawn_) {
      first_drawn_ = unix_seconds_now();
      startup_.mark("first frame");
    }
    return true;
  }
  void finish() {
    if (has_renderer()) gl_->renderer->finish();
  }
  std::optional<double> first_drawn() const { return first_drawn_; }
  // The renderer once it is made (its context current); null when there is none.
  eng::gl::GlRenderer* renderer() {
    std::string why;
    return ready(why) ? gl_->renderer.get() : nullptr;
  }

 private:
  bool has_renderer() const { return gl_ && gl_->renderer; }
  bool ready(std::string& why) {
    if (!gl_) {
      gl_ = starting_.get();
      startup_.mark("GL ready");
      if (gl_->renderer) gl_->context->make_current();
    }
    if (!gl_->renderer) {
      why = gl_->failure;
      return false;
    }
    return true;
  }

  eng::World& world_;
  std::future<std::shared_ptr<OffscreenGl>> starting_;
  StartupTrace& startup_;
  std::shared_ptr<OffscreenGl> gl_;
  std::optional<double> first_drawn_;
};

// Runs the console's lines; returns the exit code: 0, or 1 when any command failed.
int run_lines(Console& console, std::istream& in, const eng::World& world) {
  std::string line;
  while (!world.quit_requested() && std::getline(in, line)) console.run_and_print(line);
  return console.error_count() == 0 ? 0 : 1;
}

}  // namespace

GameHost::GameHost(Options options) : startup_(), options_(std::move(options)), log_(std::make_shared<eng::Log>()) {
  log_->add_sink(std::make_shared<eng::StreamSink>([](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }));
}

GameHost::~GameHost() {
  // The headless GL, if the game never took it, goes first; its thread ends after it.
  offscreen_starting_ = {};
  if (offscreen_thread_.joinable()) offscreen_thread_.join();
}

std::filesystem::path GameHost::assets_dir() const {
  return options_.assets_dir.empty() ? content::default_assets_dir() : std::filesystem::path(options_.assets_dir);
}

std::filesystem::path GameHost::save_dir() const {
  return options_.save_dir.empty() ? default_save_dir() : options_.save_dir;
}

void GameHost::start_log_file() {
  const std::filesystem::path folder = save_dir();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path log_file = folder / "korvalent.log";
  auto file_sink = std::make_shared<eng::FileSink>(log_file.string());
  if (file_sink->is_open()) {
    log_->add_sink(file_sink);
  } else {
    log_->error("the log file " + log_file.string() + " cannot be written (" + file_sink->error() +
                "): logging to standard error only");
  }
}

bool GameHost::set_up(bool with_sound_device) {
  const std::filesystem::path save_dir = this->save_dir();
  world_ = std::make_unique<eng::World>(log_);
  // Every device's input, and the console's input commands, reach the game through this queue.
  router_ = std::make_shared<eng::InputRouter>(*world_);
  world_->set_input_router(router_.get());
  // A press on a model shown in the UI (the armory's gun) tells the input what it hit.
  router_->set_picker([world = world_.get()](glm::vec2 at) {
    const eng::Screen& screen = world->screen();
    return eng::pick_viewport_object(*world, at, static_cast<float>(screen.width), static_cast<float>(screen.height));
  });
  // Changed settings take effect at the start of the next frame.
  world_->set_input_hook([this, router = router_.get(), headless = !with_sound_device](eng::World& world) {
    eng::Input& input = world.input();
    // Headless there is no mouse to capture; the game sees it captured whenever it would be.
    if (headless) {
      input.set_pointer_locked(input.pointer_lock_wanted() && input.has_focus() && !input.key(eng::Key::free_cursor));
    }
    if (settings_ && settings_->version() != applied_settings_) {
      applied_settings_ = settings_->version();
      content::apply_settings(world, *settings_);
    }
    router->deliver();
  });
  if (!with_sound_device) {
    world_->screen().width = options_.screen_width;
    world_->screen().height = options_.screen_height;
  }
  // A fixed seed repeats a run exactly; without one every run plays differently.
  world_->random().reseed(options_.seed ? *options_.seed : std::random_device{}());
  // The window opens the sound device after its first frame (open_after_first_frame);
  // until then the game's sounds start silent and carry over.
  if (with_sound_device) {
    auto output = std::make_unique<eng::DeferredOutputAudioBackend>(*log_);
    deferred_audio_ = output.get();
    world_->set_audio(std::move(output));
  }
  std::unique_ptr<eng::SqliteStore> store = save_opening_.get();
  const std::optional<std::string> save_notice = start_up_save_notice(*store);
  store->on_saving_stopped([world = world_.get()](const std::string& cause) {
    content::show_notice(*world, saving_stopped_notice(cause), 10.0f);
  });
  world_->set_store(std::move(store));
  startup_.mark("save");

  const std::filesystem::path assets = assets_dir();
  if (std::error_code missing; !std::filesystem::is_directory(assets, missing)) {
    log_->error("the game's data folder " + assets.string() + " is missing; name it with --assets DIR");
    return false;
  }
  std::shared_ptr<const content::ContentData> data;
  try {
    data = data_loading_.get();
  } catch (const content::DataError& e) {
    log_->error(e.what());
    return false;
  }
  startup_.mark("data");
  settings_ = std::make_shared<eng::Settings>(content::game_setting_defs(data->frontend), save_dir, *log_);
  world_->set_settings(settings_);
  // Auto-fire was once kept with the progress; a player's choice made then carries over.
  if (!settings_->is_set(content::setting::kAutoFire) && world_->store().has_key(content::setting::kAutoFire)) {
    settings_->set(content::setting::kAutoFire,
                   world_->store().get_int(content::setting::kAutoFire, 1) == 1 ? "on" : "off");
  }
  platform::install(*world_, make_desktop_platform(*world_, *data));
  content::install_game(*world_, std::move(data));
  content::apply_settings(*world_, *settings_);
  applied_settings_ = settings_->version();
  startup_.mark("game");
  world_->load_scene_now(0);
  startup_.mark("menu scene");
  if (save_notice) content::show_notice(*world_, *save_notice, 10.0f);
  return true;
}

int GameHost::run() {
  // The data files are read on a thread of their own while the window opens and the save is
  // opened, neither of which needs them.
  // The log beside the save comes first, so that every line from here on reaches it.
  start_log_file();
  // The saved progress is opened (or, on a first start, created) on a thread of its own too: the
  // game takes it whole, as it would have made it, once the window is open.
  save_opening_ = std::async(std::launch::async, [this, folder = save_dir()] {
    const auto began = StartupTrace::Clock::now();
    auto store = std::make_unique<eng::SqliteStore>(folder, *log_);
    startup_.note_beside("save files", StartupTrace::Clock::now() - began);
    return store;
  });
  data_loading_ = std::async(std::launch::async, [this, assets = assets_dir()] {
    const auto began = StartupTrace::Clock::now();
    auto data = std::make_shared<const content::ContentData>(content::load_content_data(assets));
    startup_.note_beside("data files", StartupTrace::Clock::now() - began);
    return data;
  });
  if (options_.headless || options_.demo) {
    start_offscreen_gl();
    return run_headless();
  }
  // Loading the GL driver is most of a window's opening; it starts here, beside the window
  // system's own start.
  driver_loading_ = std::async(std::launch::async, [] { eng::gl::load_driver_early(); });
  return run_window();
}

void GameHost::start_offscreen_gl() {
  auto made = std::make_shared<std::promise<std::shared_ptr<OffscreenGl>>>();
  offscreen_starting_ = made->get_future();
  offscreen_thread_ = std::thread([this, made = std::move(made), assets = assets_dir()]() mutable {
    std::shared_ptr<OffscreenGl> gl = make_offscreen_gl(assets, *log_, startup_);
    std::future<void> released = gl->released.get_future();
    made->set_value(std::move(gl));
    made.reset();  // the game owns the GL from here; unused, it goes with the future
    released.wait();
    // SDL keeps per-thread state (the last error, e.g. a font that could not be opened) for a
    // thread it did not start until that thread lets it go.
    SDL_TLSCleanup();
  });
}

int GameHost::run_headless() {
  if (!set_up(false)) return 2;
  return run_commands_headless();
}

int GameHost::run_commands_headless() {
  FrameTiming timing;
  HeadlessHost host(*world_, options_.fixed_dt, timing);
  Console console(*world_, host);
  add_core_commands(console);
  add_ad_commands(console);
  add_combat_commands(console);
  add_reward_commands(console);
  // A headless run that fell back from the window starts its GL only now.
  if (!offscreen_starting_.valid()) start_offscreen_gl();
  auto offscreen = std::make_shared<OffscreenCapture>(*world_, std::move(offscreen_starting_), startup_);
  add_render_commands(
      console, [offscreen] { return offscreen->draw_calls(); },
      [offscreen, &host] {
        host.run_frames(1);
        return offscreen->draw();
      },
      [offscreen] { return offscreen->vertices(); });
  add_pass_command(
      console, [offscreen] { return offscreen->renderer(); },
      [offscreen, &host] {
        host.run_frames(1);
        return offscreen->draw();
      });
  add_screenshot_commands(console,
                          [offscreen](eng::PixelImage& out, std::string& why) { return offscreen->capture(out, why); });
  add_input_commands(console, *router_);
  add_settings_commands(console, *settings_);
  add_perf_commands(console, {.first_drawn = [offscreen] { return offscreen->first_drawn(); },
                              .startup = [this] { return startup_.summary(); },
                              .draw_in_frames =
                                  [this, offscreen](bool on) {
                                    if (on) {
                                      world_->set_draw_hook([offscreen](eng::World&) { offscreen->draw(false); });
                                    } else {
                                      world_->set_draw_hook({});
                                      offscreen->finish();
                                    }
                                    return true;
                                  },
                              .render_thread = {}});
  add_survival_commands(console, timing);
  int code = 0;
  if (options_.script) {
    std::ifstream in(*options_.script);
    code = run_lines(console, in, *world_);
  } else if (options_.console) {
    run_lines(console, std::cin, *world_);  // a person at the console sees each error as it comes
  } else {
    std::printf("Running the built-in demo script headless.\n");
    std::istringstream in(kDemoScript);
    code = run_lines(console, in, *world_);
  }
  if (!world_->quit_requested()) world_->request_quit();
  return code;
}

void GameHost::open_after_first_frame(SdlWindow& window) {
  if (deferred_audio_) deferred_audio_->open(eng::make_sdl_mixer_audio_backend(*log_));
  window.open_game_controllers();
}

int GameHost::run_window() {
  std::string why;
  auto window = SdlWindow::open("Korvalent", 1280, 720, why);
  startup_.mark("window and GL context");
  if (!window) {
    std::printf("No display available (%s): running the built-in demo script headless instead.\n", why.c_str());
    std::fflush(stdout);
    options_.headless = true;
    return run_headless();
  }
  if (!set_up(true)) return 2;

  const std::filesystem::path assets = assets_dir();
  // The fonts are the renderer's alone, used on whichever thread draws.
  eng::FontLibrary fonts(eng::fonts_folder(assets));
  if (!fonts.ok()) log_->error("no text will be drawn: " + fonts.error());
  startup_.mark("fonts");
  std::string gl_why;
  std::unique_ptr<WindowDrawing> drawing =
      WindowDrawing::create(*window, fonts, eng::picture_files(assets, log_.get()), !options_.no_render_thread, gl_why);
  startup_.mark("renderer");
  if (!drawing) {
    log_->error("cannot draw in the window: " + gl_why);
    return 2;
  }
  eng::UiPainter painter;
  // A frame that would look exactly like the one on screen is not drawn again: the menus are
  // summed up first (cheap) and drawn only when the sum changes. A live 3D world is always drawn.
  eng::FrameSignature signature;
  std::optional<std::uint64_t> on_screen;
  bool drew = true;  // the last frame was drawn (the first one always is)
  std::optional<double> first_drawn;
  world_->set_draw_hook([&](eng::World& world) {
    const eng::RenderQuality quality = render_quality(world);
    drew = false;
    if (window->take_redraw()) on_screen.reset();
    if (!world.find_with_tag(kMainCameraTag)) {
      signature.set_quality(quality);
      painter.paint_frame(world, signature, window->width(), window->height());
      if (on_screen == signature.value()) return;
      on_screen = signature.value();
    } else {
      on_screen.reset();
    }
    eng::Renderer& canvas = drawing->canvas();
    canvas.set_quality(quality);
    painter.paint_frame(world, canvas, window->width(), window->height());
    drawing->painted(world.find_with_tag(kLoadingScreenTag) != nullptr);
    drew = true;
  });

  // Commands typed on standard input reach the main thread through this reader, which stops
  // and joins its thread when the window closes.
  std::optional<LineReader> stdin_lines;
  if (options_.console) stdin_lines.emplace(STDIN_FILENO);

  // The console key opens the console over the game; its lines join the same queue.
  ConsoleOverlay overlay(*world_);
  std::deque<std::string> typed_lines;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The window follows its settings whenever they change; --fullscreen wins for this run.
  std::uint64_t window_settings_seen = 0;
  WindowSettings shape;
  FramePacing pacing;
  auto follow_settings = [&] {
    if (settings_->version() == window_settings_seen) return;
    const bool first = window_settings_seen == 0;
    window_settings_seen = settings_->version();
    const WindowSettings before = shape;
    const bool was_fullscreen = window->fullscreen();
    shape = window_settings(*settings_);
    if (shape.frame_budget != before.frame_budget) pacing.reset();
    window->set_fullscreen(shape.fullscreen || options_.fullscreen);
    // A size dragged by hand stays until the player picks another resolution; one picked while
    // the window was full screen is taken when it becomes a window again.
    const bool picked = shape.width != before.width || shape.height != before.height;
    if (first || picked || (was_fullscreen && !window->fullscreen())) window->set_size(shape.width, shape.height);
  };
  follow_settings();
  world_->screen().width = window->width();
  world_->screen().height = window->height();
  // may_idle: nothing else waits for this frame (no script line, no typed command), so when the
  // last frame drew nothing new the loop sleeps until an event comes or the idle tick passes.
  auto one_frame = [&](bool may_idle) {
    if (may_idle && !drew) window->wait_for_event(kIdleTickMs);
    follow_settings();
    TextEntry text;
    if (!window->pump(*router_, &text)) world_->request_quit();
    if (text.console_key) {
      overlay.toggle();
      window->set_text_entry(overlay.is_open());
    }
    if (overlay.is_open()) {
      overlay.erase(text.erased);
      overlay.type(text.typed);
      if (text.submitted) {
        if (std::string line = overlay.take_line(); !line.empty()) typed_lines.push_back(std::move(line));
      }
    }
    const auto now = Clock::now();
    // A long stall (a breakpoint, a dragged window) counts as a tenth of a second, no more.
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
    last = now;
    world_->frame(dt);
    window->apply_requests(world_->input());
    if (std::string error = drawing->take_error(); !error.empty()) log_->error("cannot draw the world: " + error);
    if (!drew) return;
    const WindowDrawing::Shown shown = drawing->show();
    world_->note_present(shown.seconds, shown.waiting);
    // The first frame counts once it is on the screen, wherever it was drawn.
    if (!first_drawn) {
      drawing->settle();
      first_drawn = unix_seconds_now();
      startup_.mark("first frame");
      open_after_first_frame(*window);
    }
    // The frame-rate cap, asleep until the frame's time is up; it also keeps a display that does
    // not pace the swap (no vsync, a virtual display) from spinning a core. Only a sleep counts
    // as asleep: a frame that used up its time did not wait at all.
    const auto frame_end = now + shape.frame_budget;
    Clock::duration asleep{};
    if (const auto awake = Clock::now(); awake < frame_end) {
      std::this_thread::sleep_until(frame_end);
      asleep = Clock::now() - awake;
    }
    pacing.add(now, asleep);
  };

  class WindowHost : public FrameHost {
   public:
    explicit WindowHost(std::function<void(bool)> frame) : frame_(std::move(frame)) {}
    // Counted frames follow each other at once, idle or not.
    void run_frames(int count) override {
      for (int i = 0; i < count; ++i) frame_(false);
    }
    // A window's frames are as long as the display makes them (without vsync, a few ms), so a
    // wait counts the clock, not frames.
    int run_seconds(double seconds) override {
      const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      int frames = 0;
      while (std::chrono::steady_clock::now() < end) {
        frame_(true);
        ++frames;
      }
      return frames;
    }

   private:
    std::function<void(bool)> frame_;
  } host(one_frame);
  Console console(*world_, host);
  add_core_commands(console);
  add_ad_commands(console);
  add_combat_commands(console);
  add_reward_commands(console);
  add_render_commands(
      console, [&drawing] { return drawing->draw_calls(); },
      [&one_frame] {
        one_frame(false);
        return true;
      },
      [&drawing] { return drawing->vertices(); }, [&drawing] { drawing->settle(); });
  add_input_commands(console, *router_);
  add_settings_commands(console, *settings_);
  console.add(
      "window", "window: the window's size, full screen or not, and its frame-rate cap",
      [&](const std::vector<std::string>&) {
        const long long budget = shape.frame_budget.count();
        const std::string cap =
            budget > 0 ? "at most " + std::to_string((1'000'000 + budget / 2) / budget) + " frames a second"
                       : "no frame-rate cap";
        return Reply::line("window: " + std::to_string(window->width()) + "x" + std::to_string(window->height()) + " " +
                           (window->fullscreen() ? "full screen" : "windowed") + ", " + cap + "; " + pacing.summary());
      });
  add_perf_commands(console, {.first_drawn = [&first_drawn] { return first_drawn; },
                              .startup = [this] { return startup_.summary(); },
                              .draw_in_frames = {},
                              .render_thread = [&drawing] { return drawing->take_thread_timings(); }});
  // Draws the current state again into the back buffer and reads it before anything is shown.
  add_screenshot_commands(console, [&](eng::PixelImage& out, std::string& why) {
    return drawing->screenshot(
        [&](eng::Renderer& canvas) { painter.paint_frame(*world_, canvas, window->width(), window->height()); }, out,
        why);
  });

  std::vector<std::string> script_lines;
  if (options_.script) {
    std::ifstream in(*options_.script);
    for (std::string line; std::getline(in, line);) script_lines.push_back(line);
  }
  std::size_t next_script_line = 0;
  while (!world_->quit_requested()) {
    one_frame(next_script_line >= script_lines.size() && typed_lines.empty());
    if (next_script_line < script_lines.size()) console.run_and_print(script_lines[next_script_line++]);
    if (stdin_lines) {
      for (const auto& line : stdin_lines->take()) console.run_and_print(line);
    }
    while (!typed_lines.empty()) {
      const std::string line = std::move(typed_lines.front());
      typed_lines.pop_front();
      overlay.show(line, console.execute(line).lines);
    }
  }
  world_->set_draw_hook({});
  return options_.script && console.error_count() > 0 ? 1 : 0;
}

}  // namespace app
