// Starts a program and reports, from outside it, how long it took until its first window was
// painted, and its memory a while after that. Used by bench/startup.sh on a private X server.
//
//   firstpaint [--settle MS] -- PROGRAM [ARGS...]
//
// Prints one line "paint_ms=... paint_rss_kb=... rss_kb=... pss_kb=..." (resident memory at the
// paint, read while the program is stopped, then resident memory and PSS once settled) and ends
// the program. The paint is
// the first DAMAGE report on a top-level window that the program created: the moment its first
// frame reached the X server, which is what a user sees. The windows are watched from their
// creation on, so no paint can slip in between the mapping and the watch.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The kB figure of one line of /proc/PID/smaps_rollup ("Rss:", "Pss:").
long RollupKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0)
      return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  }
  return -1;
}

int Usage() {
  std::fprintf(stderr, "usage: firstpaint [--settle MS] -- PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 1000;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc) {
      settleMs = std::atoi(argv[++first]);
    } else if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    } else {
      return Usage();
    }
  }
  if (first >= argc) return Usage();

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "firstpaint: no X display\n");
    return 1;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damage || !damage->present) {
    std::fprintf(stderr, "firstpaint: the X server has no DAMAGE extension\n");
    return 1;
  }
  xcb_damage_query_version_reply_t* version =
      xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr);
  std::free(version);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    std::perror("firstpaint: exec");
    _exit(127);
  }
  if (pid < 0) return 1;

  std::set<xcb_window_t> mapped;
  double paintMs = -1;
  while (paintMs < 0) {
    xcb_generic_event_t* event = xcb_wait_for_event(x);
    if (!event) break;
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (!created->override_redirect) {
        xcb_damage_create(x, xcb_generate_id(x), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x);
      }
    } else if (type == XCB_MAP_NOTIFY) {
      mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
      if (mapped.count(notify->drawable)) paintMs = NowMs() - start;
    }
    std::free(event);
  }

  int status = 0;
  long paintRss = -1, rss = -1, pss = -1;
  if (paintMs >= 0) {
    // Held still while it is read, so that what the program does once it has painted (the
    // fetches begin then) does not count as memory at the paint.
    kill(pid, SIGSTOP);
    waitpid(pid, &status, WUNTRACED);
    paintRss = RollupKb(pid, "Rss:");
    kill(pid, SIGCONT);
    const double until = start + paintMs + settleMs;
    while (NowMs() < until && waitpid(pid, &status, WNOHANG) == 0) usleep(10000);
    rss = RollupKb(pid, "Rss:");
    pss = RollupKb(pid, "Pss:");
  }
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  xcb_disconnect(x);
  if (paintMs < 0) {
    std::fprintf(stderr, "firstpaint: the program ended before painting a window\n");
    return 1;
  }
  std::printf("paint_ms=%.1f paint_rss_kb=%ld rss_kb=%ld pss_kb=%ld\n", paintMs, paintRss, rss,
              pss);
  return 0;
}
