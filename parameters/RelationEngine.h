#pragma once

#include <functional>
#include <map>

#include "parameters/Relations.h"

// Decides when a relation is applied: at once, at the end of an update bracket, or not at all because it is a repeat.
// Applying a relation may raise others, so every operation can be re-entered.
class RelationEngine {
public:
    using Apply = std::function<HRESULT(const Relation&)>;

    // While one lives, relations are queued, each kind and target once. The outermost applies them as it ends.
    class [[nodiscard]] UpdateBracket {
    public:
        explicit UpdateBracket(RelationEngine& engine) noexcept;
        UpdateBracket(const UpdateBracket&) = delete;
        UpdateBracket& operator=(const UpdateBracket&) = delete;
        ~UpdateBracket();

    private:
        RelationEngine& m_engine;
    };

    explicit RelationEngine(Apply apply) : m_apply(std::move(apply)) {}

    // Both give the relation's result when it is applied at once.
    HRESULT Raise(const Relation& relation);
    // Skips a relation whose kind and target have had their turn since Forget.
    HRESULT RaiseOnce(const Relation& relation);
    void Forget() noexcept { m_queues.clear(); }

private:
    bool Collecting() const noexcept { return m_depth > 0 && !m_draining; }
    bool Enqueue(const Relation& relation);
    void Drain();

    Apply m_apply;
    std::map<RelationKind, std::vector<Relation>> m_queues;
    unsigned m_depth = 0;
    bool m_draining = false;
};
