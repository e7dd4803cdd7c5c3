#include "parameters/RelationEngine.h"

#include <algorithm>

#include "platform/Scope.h"

namespace {

constexpr RelationKind kDrainOrder[] = {
    RELATION_READ_DEVICE,  RELATION_VALIDITY,     RELATION_EDITABLE, RELATION_ENUMERATION, RELATION_VALUE,
    RELATION_DEFAULT,      RELATION_MAXIMUM,      RELATION_MINIMUM,  RELATION_UNIT,        RELATION_UPDATE_TITLES,
    RELATION_UPDATE_TEXTS, RELATION_UNIT_SCALING, RELATION_OFFSET,   RELATION_MULTIPLIER,
};

}  // namespace

// A bracket that is opened while the queues drain lies inside the one that drains them, so it has no effect.
RelationEngine::UpdateBracket::UpdateBracket(RelationEngine& engine) noexcept : m_engine(engine) {
    if (++m_engine.m_depth == 1) m_engine.Forget();
}

RelationEngine::UpdateBracket::~UpdateBracket() {
    if (m_engine.m_depth == 1) Attempt([this] { m_engine.Drain(); });
    --m_engine.m_depth;
}

HRESULT RelationEngine::Raise(const Relation& relation) {
    if (!Collecting()) return m_apply(relation);
    Enqueue(relation);
    return S_OK;
}

HRESULT RelationEngine::RaiseOnce(const Relation& relation) {
    return Enqueue(relation) && !Collecting() ? m_apply(relation) : S_OK;
}

bool RelationEngine::Enqueue(const Relation& relation) {
    std::vector<Relation>& queue = m_queues[relation.kind];
    const bool repeat = std::ranges::any_of(queue, [&](const Relation& queued) {
        // One notice renews all titles.
        return relation.kind == RELATION_UPDATE_TITLES || queued.target == relation.target;
    });
    if (!repeat) queue.push_back(relation);
    return !repeat;
}

void RelationEngine::Drain() {
    const ScopedValue draining(m_draining, true);
    for (const RelationKind kind : kDrainOrder) {
        // By position and by copy: applying a relation can change the queues.
        for (size_t i = 0; i < m_queues[kind].size(); ++i) m_apply(Relation(m_queues[kind][i]));
    }
}
