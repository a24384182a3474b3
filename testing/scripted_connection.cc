#include "testing/scripted_connection.h"

#include <algorithm>

#include "testing/fake_clock.h"

namespace pool::testing {

ScriptedConnection& ScriptedConnection::keys(std::string_view bytes) {
  for (char c : bytes) {
    script_.push_back(Step{Step::key, static_cast<unsigned char>(c), 0});
  }
  return *this;
}

ScriptedConnection& ScriptedConnection::idle(int seconds) {
  // A wait of no time is no step at all: it would never be used up.
  if (seconds > 0) {
    script_.push_back(Step{Step::idle_time, 0, static_cast<std::int64_t>(seconds) * 1000});
  }
  return *this;
}

ScriptedConnection& ScriptedConnection::hang_up() {
  script_.push_back(Step{Step::hangup, 0, 0});
  return *this;
}

std::string ScriptedConnection::take_new_output() {
  if (flush_) flush_();
  std::string fresh = output_.substr(taken_);
  taken_ = output_.size();
  return fresh;
}

std::size_t ScriptedConnection::keys_left() const {
  return static_cast<std::size_t>(std::count_if(script_.begin(), script_.end(),
                                                [](const Step& s) { return s.kind == Step::key; }));
}

// Like a real line, a dropped or closed one takes no more bytes: they are not
// recorded and the door is told the write failed.
bool ScriptedConnection::write(std::string_view bytes) {
  if (hung_up_ || closed_) return false;
  output_.append(bytes);
  return true;
}

// The next step of the script decides: a key comes at once; an idle step uses
// up as much of its time as the door is willing to wait (the fake clock moves
// by that much) and reports a time-out, staying until all of its time has
// passed; a hang-up step or the end of the script drops the line for good.
// A negative timeout_ms waits without limit: idle steps pass whole.
services::ReadResult ScriptedConnection::read_byte(int timeout_ms) {
  while (!hung_up_) {
    if (script_.empty() || script_.front().kind == Step::hangup) {
      hung_up_ = true;
      break;
    }
    Step& step = script_.front();
    if (step.kind == Step::key) {
      services::ReadResult result{services::ReadStatus::byte, step.byte};
      script_.pop_front();
      return result;
    }
    if (timeout_ms == 0) return services::ReadResult{services::ReadStatus::timeout, 0};
    const std::int64_t waited =
        timeout_ms < 0 ? step.idle_ms : std::min<std::int64_t>(step.idle_ms, timeout_ms);
    if (clock_ != nullptr) clock_->advance_ms(waited);
    step.idle_ms -= waited;
    if (step.idle_ms <= 0) script_.pop_front();
    if (timeout_ms > 0) return services::ReadResult{services::ReadStatus::timeout, 0};
  }
  return services::ReadResult{services::ReadStatus::hangup, 0};
}

}  // namespace pool::testing
