#pragma once
// Work that is independent per item (a subsystem's drawing files, a diagram's PNG) run side by side,
// one task per core, with the results handed back on the calling thread in the order the tasks were
// given. At most one task per core is held, so large inputs are not all kept at once.
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <utility>

template <typename TResult>
class COrderedWorkers {
public:
    explicit COrderedWorkers(std::function<void(TResult)> deliver)
        : m_deliver(std::move(deliver)), m_nWorkers(std::max(1u, std::thread::hardware_concurrency())) {}
    COrderedWorkers(const COrderedWorkers&) = delete;
    COrderedWorkers& operator=(const COrderedWorkers&) = delete;
    ~COrderedWorkers() { Finish(); }

    // Starts the task, first waiting for (and delivering) the oldest one when every core is busy.
    template <typename TTask>
    void Add(TTask&& task) {
        while (m_pending.size() >= m_nWorkers) DeliverOldest();
        m_pending.push_back(std::async(std::launch::async, std::forward<TTask>(task)));
    }

    // Waits for every task and delivers what is left.
    void Finish() {
        while (!m_pending.empty()) DeliverOldest();
    }

private:
    void DeliverOldest() {
        std::future<TResult> oldest = std::move(m_pending.front());
        m_pending.pop_front();
        m_deliver(oldest.get());
    }

    std::function<void(TResult)> m_deliver;
    size_t m_nWorkers;
    std::deque<std::future<TResult>> m_pending;
};
