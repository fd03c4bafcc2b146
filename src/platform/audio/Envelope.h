#pragma once
// Percussive amplitude envelope: a linear rise, a hold at full level, then an exponential decay
// that is faded to exactly zero at `length` so nothing is cut off with a click.
namespace zd {

class Envelope {
 public:
  Envelope(double attack, double hold, double decay, double length)
      : attack_(attack), hold_(hold), decay_(decay), length_(length) {}

  double length() const { return length_; }
  float at(double t) const;  // seconds since the start; 0 outside [0, length]

 private:
  double attack_, hold_, decay_, length_;
};

}  // namespace zd
