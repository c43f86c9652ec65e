#include "ui/messages/onlinemessagesender.h"

#include <memory>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "messages/bzmsg.h"

CMessagePaste::OnlineSender MakeOnlineMessageSender(CCorvelMarqueeApp& app)
{
    // Made on the first message, so that a paste that sends nothing opens no connection.
    auto comm = std::make_shared<std::unique_ptr<CCommInterface>>();
    return [&app, comm](const CBZMsg& message, bool powerUp) {
        if (!*comm) {
            *comm = std::make_unique<CCommInterface>();
            if (!(*comm)->Connect()) {
                comm->reset();
                return false;
            }
        }
        return (*comm)->WriteMessage(message, powerUp, app.Tags());
    };
}
