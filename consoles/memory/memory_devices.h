#pragma once
// Devices held in memory: a printer whose status can be scripted byte by byte
// and that records what it was handed, a speaker that records its sounds, and
// a display that counts how often it was asked to show the screen.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/device/devices.h"
#include "core/device/null_devices.h"

namespace consoles::memory {

class MemoryPrinter : public core::Printer {
 public:
  explicit MemoryPrinter(bool available = true) : available_(available) {}

  // The byte with this index (0 for the first byte handed over) gets these
  // status bits; every other byte gets 0.
  void set_status_at(std::size_t index, uint8_t status) { statuses_[index] = status; }

  bool available() const override { return available_; }
  uint8_t send(uint8_t byte) override;
  // Every print job, once ended, gets this status.
  void set_job_status(uint8_t status) { job_status_ = status; }
  uint8_t end_job() override;
  // The jobs ended so far; a job is the bytes sent since the last end_job().
  int jobs() const { return jobs_; }
  // Ends the job in progress, as every printer does when it is closed.
  std::vector<std::string> close() override;
  bool closed() const { return closed_; }

  // Every byte handed over, the ones whose status reported a failure included.
  const std::string& bytes() const { return bytes_; }

 private:
  bool available_;
  std::map<std::size_t, uint8_t> statuses_;
  std::string bytes_;
  uint8_t job_status_ = 0;
  bool job_open_ = false;
  int jobs_ = 0;
  bool closed_ = false;
};

class MemorySpeaker : public core::Speaker {
 public:
  void sound(core::Sound s) override { sounds_.push_back(s); }
  const std::vector<core::Sound>& sounds() const { return sounds_; }

 private:
  std::vector<core::Sound> sounds_;
};

class MemoryDisplay : public core::Display {
 public:
  void refresh() override { ++refreshes_; }
  void hand_back() override { handed_back_ = true; }
  int refreshes() const { return refreshes_; }
  bool handed_back() const { return handed_back_; }

 private:
  int refreshes_ = 0;
  bool handed_back_ = false;
};

}  // namespace consoles::memory
