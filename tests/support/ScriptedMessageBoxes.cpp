/*
 * Records each message box call and answers it from the queue, then from the standing answers,
 * then with the box's own default.
 */
#include "ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    Msg::setResponder([this](const Msg::Call& call) {
        m_calls.append(call);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // The start added first wins where two match.
        for (const auto& [start, answer] : m_standing)
            if (call.prompt.startsWith(start))
                return answer;
        return Msg::defaultAnswer(call.flags);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    // The responder holds this object's address, so it must not outlive it.
    Msg::resetResponder();
}

QStringList ScriptedMessageBoxes::prompts() const
{
    QStringList out;
    for (const auto& c : m_calls)
        out.append(c.prompt);
    return out;
}
