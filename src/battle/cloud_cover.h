#pragma once
// What a cloud offers the units that clear it. The cloud itself is part of the weather (economy/);
// the bird's shot (defenders/) finds it through this on the collider it enters, tagged "Cloud":
//
//   for (CloudCover* c : other.gameObject().getComponents<CloudCover>()) c->birdHide();
class CloudCover {
 public:
  // Clears the cloud for its cloudRate (30 s), whatever fireflies come and go under it meanwhile.
  virtual void birdHide() = 0;
  // Fades the cloud out (true) or back in (false); for scene events.
  virtual void setHide(bool value) = 0;

 protected:
  CloudCover() = default;
  ~CloudCover() = default;
};
