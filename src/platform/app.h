#pragma once
// The running application: which platform we are on and where its folders are. Tests can pretend to
// be on Android and point every folder at a temporary directory.
#include <string>

namespace engine::app {

enum class RuntimePlatform { Desktop, Android };

RuntimePlatform platform();
void setPlatform(RuntimePlatform p);
inline bool isAndroid() { return platform() == RuntimePlatform::Android; }

// The application data folder. On desktop this is the player's data folder for the game
// ($XDG_DATA_HOME/critterlanes, else ~/.local/share/critterlanes) unless overridden.
std::string dataPath();
// The persistent data folder (on desktop the same as dataPath()).
std::string persistentDataPath();
// Where the packaged, read-only data lives (database, localization, sprite map): $CRITTER_ASSETS
// when set, else ../share/critterlanes beside the running program, which holds both in the build
// tree and in an install.
std::string packagePath();

// The frame rate the window aims at (frames a second); the game sets it once at start.
int targetFrameRate();
void setTargetFrameRate(int framesPerSecond);

void setDataPath(std::string path);
void setPersistentDataPath(std::string path);
void setPackagePath(std::string path);

// Lays out the desktop data folder the way an installer would: copies the packaged database to
// dataPath()/StreamingAssets/mydatabase.sqlite when none is there. Never overwrites or replaces
// anything at that path: a path that leads to something other than a regular file is a failure.
// Returns false (logs why, and says it in `problem` when given) when the folder cannot be prepared.
bool layOutDataFolder(std::string* problem = nullptr);

// Makes this process the one owner of the data folder `folder` (created when missing) for as long
// as the services context lives: a lock on FOLDER/critterlanes.lock that the system drops when the
// process ends, however it ends. False, with the reason in `problem`, when another process holds it
// or the lock cannot be taken.
bool ownDataFolder(const std::string& folder, std::string* problem = nullptr);

// The machine's local date and time now, in the general date-and-time form of its locale (for
// descriptions people read; nothing in the game's rules depends on it).
std::string localDateTime();
// The time now in UTC as it goes into file names: "20270101-233900".
std::string fileStamp();

}  // namespace engine::app
