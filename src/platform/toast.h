#pragma once
// The phone's toast: a short message over whatever is on screen that goes away by itself. On the
// phone it hangs on the current activity and is made and shown on the interface thread; with no
// activity there is nothing to show it over and it is dropped. On the desktop the game's window
// plays the activity: the message is recorded with its time and the backend draws it while it lasts.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Toast {
 public:
  static constexpr int kLengthShort = 0;  // about 2 s
  static constexpr int kLengthLong = 1;   // about 3.5 s

  Toast() = default;
  virtual ~Toast() = default;
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;

  // Whether there is a current activity to show a toast over.
  virtual bool hasActivity() const = 0;
  // Makes the toast with the activity, the message and the duration, and shows it (on the phone,
  // this is what runs on the interface thread).
  virtual void makeText(const std::string& message, int duration) = 0;
};

// The implementation in use; the desktop one until something else is installed.
Toast& toast();
// Installs `t` (nullptr restores the desktop one) and returns the previous one.
std::shared_ptr<Toast> setToast(std::shared_ptr<Toast> t);

// What every caller of a toast does: no activity, nothing happens; otherwise a short toast.
void showToast(const std::string& message);

struct ShownToast {
  std::string message;
  int duration = Toast::kLengthShort;
  double from = 0;   // seconds on the toast clock
  double until = 0;  // gone from then on
};

class DesktopToast final : public Toast {
 public:
  // Seconds from a steady clock; real time, since a toast stays up while the game is paused.
  using Clock = std::function<double()>;
  static constexpr std::size_t kHistory = 32;

  // The default clock is the machine's steady clock; tests pass their own.
  explicit DesktopToast(Clock clock = {});

  bool hasActivity() const override { return true; }  // the game's window
  void makeText(const std::string& message, int duration) override;

  // The toast to draw now. Toasts wait their turn as on the phone: each one starts when the one
  // before it has gone.
  std::optional<ShownToast> current() const;
  // The latest toasts, oldest first.
  const std::deque<ShownToast>& shown() const { return shown_; }

  static double seconds(int duration);

 private:
  Clock clock_;
  std::deque<ShownToast> shown_;
};

// The toast the backend should draw now: the installed desktop toast's current one, if any.
std::optional<ShownToast> currentToast();

// The test double: an activity that can be taken away, and the list of what was shown.
class FakeToast final : public Toast {
 public:
  struct Shown {
    std::string message;
    int duration = kLengthShort;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  bool activity = true;
  std::vector<Shown> shown;

  bool hasActivity() const override { return activity; }
  void makeText(const std::string& message, int duration) override { shown.push_back({message, duration}); }
};

}  // namespace engine
