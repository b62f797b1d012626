#pragma once
// The Stop of one long operation. The operation makes the token and hands copies to whoever may
// stop it (the progress window's Stop button, a refused layer merge) and to whoever must notice
// (the build's loop, the workers decoding ahead); all copies share one flag. Nothing else is
// stopped by it, so two operations never see each other's Stop.

#include <atomic>
#include <memory>

namespace tessello {

class StopToken {
 public:
  StopToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

  void Stop() const { flag_->store(true, std::memory_order_relaxed); }
  bool StopRequested() const { return flag_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace tessello
