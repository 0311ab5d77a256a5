#pragma once
// The advert network: initialise with the game's identifier, load placements, show them. Results
// come to listeners through completions that are queued and only run from pumpAdverts(), once a frame
// on the game thread; a completion never runs inside the call that started it.
//
// Two implementations: FakeAdvertNetwork for tests (answers as told, records every call), and
// HouseAdverts, the desktop network of our own adverts: full-screen pages about the game's cards,
// shown on the presenter's screen (presenter.h). An interstitial page can be closed after a few seconds;
// a rewarded page counts down and completes at zero, and counts as skipped when closed before. The
// countdown runs on the frames' real time (a finished battle's board has stopped game time), so in a
// headless run it runs on the run's own clock.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class Screen;

enum class AdvertInitError { Unknown, InternalError, InvalidArgument };
enum class AdvertShowError { NotInitialized, NotReady, AlreadyShowing, InvalidArgument, TurnedOff, Unknown };
enum class AdvertShowState { Skipped, Completed, Unknown };

const char* toString(AdvertShowState state);
const char* toString(AdvertShowError error);

struct AdvertInitListener {
  std::function<void()> complete;
  std::function<void(AdvertInitError, const std::string& message)> failed;
};

struct AdvertShowListener {
  std::function<void(const std::string& placement, AdvertShowError, const std::string& message)> failure;
  std::function<void(const std::string& placement)> start;
  std::function<void(const std::string& placement)> click;
  std::function<void(const std::string& placement, AdvertShowState)> complete;
};

class AdvertNetwork {
 public:
  // Told about every show that ends, completed, skipped or failed ("failed" then stands as the
  // state); the runner's trace listens. Returns the previous observer.
  using Observer = std::function<void(const std::string& placement, const std::string& state)>;
  static Observer setObserver(Observer observer);

  AdvertNetwork() = default;
  virtual ~AdvertNetwork() = default;
  AdvertNetwork(const AdvertNetwork&) = delete;
  AdvertNetwork& operator=(const AdvertNetwork&) = delete;

  virtual void initialize(const std::string& gameId, bool testMode, AdvertInitListener listener) = 0;
  // Readies a placement for its next show; a show uses the load up (the house adverts load the next
  // one themselves when a show ends, completed or skipped; a failed show leaves that to the caller).
  virtual void load(const std::string& placementId) = 0;
  virtual void show(const std::string& placementId, AdvertShowListener listener) = 0;

  // Runs the completions queued before this call, then whatever the network does once a frame in
  // the open world. Returns how many completions ran. Game thread only.
  int pump(World& world);
  int pendingCompletions() const { return static_cast<int>(completions_.size()); }
  // True while a full-screen page covers the game: game time waits meanwhile, as a phone's game
  // does under a network's advert.
  virtual bool coversGame() const { return false; }

 protected:
  void deliver(std::function<void()> completion) { completions_.push_back(std::move(completion)); }
  // The ways a show ends, delivered to its listener and told to the observer.
  void deliverFailure(const std::string& placement, AdvertShowListener listener, AdvertShowError error,
                      const std::string& message);
  void deliverComplete(const std::string& placement, AdvertShowListener listener, AdvertShowState state);
  virtual void onFrame(World& /*world*/) {}

 private:
  std::deque<std::function<void()>> completions_;
};

// The network in use; the house adverts until something else is installed.
AdvertNetwork& adverts();
// Installs `network` (nullptr restores a fresh house network) and returns the previous one.
std::shared_ptr<AdvertNetwork> setAdverts(std::shared_ptr<AdvertNetwork> network);
// Pumps the current network in `world`; the world does this once a frame.
int pumpAdverts(World& world);
// Whether the current network's page covers the game (AdvertNetwork::coversGame).
bool advertCoversGame();

// The test double.
class FakeAdvertNetwork final : public AdvertNetwork {
 public:
  enum class Op { Initialize, Load, Show };
  struct Call {
    Op op = Op::Initialize;
    std::string id;  // game identifier or placement
    bool testMode = false;
  };

  // How initialisation and shows answer from now on.
  bool initSucceeds = true;
  // A show that does not fail completes with this state; with `failShows` it fails instead.
  AdvertShowState showState = AdvertShowState::Completed;
  bool failShows = false;

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> idsOf(Op op) const;
  void clearCalls() { calls_.clear(); }

  void initialize(const std::string& gameId, bool testMode, AdvertInitListener listener) override;
  void load(const std::string& placementId) override;
  void show(const std::string& placementId, AdvertShowListener listener) override;

 private:
  std::vector<Call> calls_;
};

// One page of the house adverts: a card's picture, its name and its description.
struct HouseAdvertPage {
  std::string picture;
  std::string title;
  std::string text;
};

class HouseAdverts final : public AdvertNetwork, public std::enable_shared_from_this<HouseAdverts> {
 public:
  enum class Kind { Interstitial, Rewarded };
  // Seconds before an interstitial can be closed, and the length of a rewarded countdown.
  static constexpr double kCloseAfter = 5;
  static constexpr double kRewardedSeconds = 10;
  // The setting that turns interstitials off ("off"): every interstitial show then fails.
  static constexpr const char* kInterstitialSetting = "interstitials";

  // The placements it knows, by identifier; others fail to show.
  explicit HouseAdverts(std::map<std::string, Kind> placements = {{"interstitial", Kind::Interstitial},
                                                                  {"rewarded", Kind::Rewarded}});

  // The pages to show, in turn; without pages a plain page about the game is shown.
  void setPages(std::vector<HouseAdvertPage> pages) { pages_ = std::move(pages); }
  // Where pages are shown (nullptr: nowhere). The screen must outlive its use here; whoever owns it
  // takes it back with setScreen(nullptr).
  void setScreen(Screen* screen) { screen_ = screen; }
  // Watched to the end: an interstitial closes by itself as soon as it may be closed, as a player
  // who closes it at once would. A show with no screen to be seen on always runs so (the headless
  // run), since nobody could close it.
  void setWatchToEnd(bool on) { watchToEnd_ = on; }
  bool showing() const { return current_ != nullptr; }
  bool coversGame() const override { return current_ && current_->open; }
  // Seconds the open page has been up, on the frames' real time.
  double elapsed() const { return current_ ? current_->elapsed : 0; }

  void initialize(const std::string& gameId, bool testMode, AdvertInitListener listener) override;
  void load(const std::string& placementId) override;
  void show(const std::string& placementId, AdvertShowListener listener) override;

 private:
  struct Show {
    std::string placement;
    Kind kind = Kind::Interstitial;
    AdvertShowListener listener;
    HouseAdvertPage page;
    bool open = false;
    double elapsed = 0;
  };
  void onFrame(World& world) override;
  void open(Show& show);
  void close();
  void finish(AdvertShowState state);

  std::map<std::string, Kind> placements_;
  std::map<std::string, bool> loaded_;
  std::vector<HouseAdvertPage> pages_;
  std::size_t nextPage_ = 0;
  bool initialized_ = false;
  bool watchToEnd_ = false;
  Screen* screen_ = nullptr;
  std::unique_ptr<Show> current_;
};

}  // namespace engine
