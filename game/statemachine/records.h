#pragma once
// The records a state component receives on entry and hands back on exit, and the interface a
// state component implements. Records are shared: the machine stores them in the transition
// record, and any callback or component may keep them for as long as it likes.

#include "engine/core/small_block_pool.h"

#include <functional>
#include <memory>
#include <utility>

namespace OrrinStateMachine {

// Base of every entry record. Each state component declares its own `EnterData` deriving from it.
class EnterDataBase {
  public:
    virtual ~EnterDataBase() = default;
};

// Base of every exit record. Each state component declares its own `ExitData` deriving from it.
class ExitDataBase {
  public:
    virtual ~ExitDataBase() = default;
};

// A new record of type T (an entry or exit record) for one transition. Its storage comes from the
// thread's SmallBlockPool: a record is still new every time (nobody else holds it), but firing
// in a steady frame loop reuses the storage of records nobody keeps any more.
template <class T, class... Args>
std::shared_ptr<T> MakeRecord(Args&&... args) {
    return std::allocate_shared<T>(engine::PoolAllocator<T>{}, std::forward<Args>(args)...);
}

// Implemented by the component that serves a state. The machine does not own it.
class IStateController {
  public:
    // The state has been entered. `data` is the record the state's entry-data callback produced
    // for this transition, or null when the state has no such callback.
    virtual void OnEntered(const std::shared_ptr<EnterDataBase>& data) = 0;
    // The state is being left. May return null.
    virtual std::shared_ptr<ExitDataBase> OnExited() = 0;

  protected:
    ~IStateController() = default;
};

// Produces a state's entry record from the transition being performed (T = ITransition<...>).
// May return null.
template <class T>
using StateDataDelegate = std::function<std::shared_ptr<EnterDataBase>(const std::shared_ptr<T>& transition)>;

}  // namespace OrrinStateMachine
