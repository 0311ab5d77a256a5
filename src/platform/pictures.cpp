/*
 * Both functions work on the one list held by the current services context, so what one stores the
 * other returns.
 */
#include "platform/pictures.h"

#include <algorithm>
#include <utility>

#include "platform/context.h"

namespace engine {

namespace {
struct GivenPictures {
  std::vector<GivenPicture> list;
};
}  // namespace

void givePicture(std::string id, std::string entry) {
  std::vector<GivenPicture>& list = context().get<GivenPictures>().list;
  // Searched from the front; a replaced entry keeps its place in the list.
  auto it = std::find_if(list.begin(), list.end(), [&](const GivenPicture& p) { return p.id == id; });
  if (it != list.end())
    it->entry = std::move(entry);
  else
    list.push_back({std::move(id), std::move(entry)});
}

const std::vector<GivenPicture>& givenPictures() { return context().get<GivenPictures>().list; }

}  // namespace engine
