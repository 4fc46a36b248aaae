#pragma once

#include <QMainWindow>

namespace quorvel {

class TGlobal;
class Tdbhouse;
struct Session;

// The main window: the MDI parent with menu, tool panel and status bar.
class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    TFormmain(TGlobal &settings, Session &session, QWidget *parent = nullptr);

private:
    TGlobal &m_settings;
    Session &m_session;
};

} // namespace quorvel
