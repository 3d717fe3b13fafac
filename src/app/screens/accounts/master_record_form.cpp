/*
 * Shows the same record fields as the master dialog, but on a full page inside the app's scaffold.
 * The constructor creates the inputs within the frame's card, puts them in labelled rows and
 * passes the frame to the scaffold as its body. The frame's submit signal starts submit(), which
 * validates, starts the write and lets RecordFormSave::run see it through, with m_saving barring a
 * second run meanwhile.
 */
#include "screens/accounts/master_record_form.h"

#include "providers/account_provider.h"
#include "records/forms/labelled_form_row.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/providers.h"

#include <QPointer>

MasterRecordForm::MasterRecordForm(const MasterRecordKind &kind, bool editing,
                                   const QStringList &values, MasterWrite write, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_write(std::move(write))
    , m_editing(editing) {
    setObjectName(QStringLiteral("masterRecordForm"));
    m_form = new AppForm(this);
    m_frame = new RecordFormFrame(
        QString(), editing ? QStringLiteral("UPDATE") : QStringLiteral("SUBMIT"), false);
    // The frame gets an empty title and no top bar because the scaffold set up below carries the
    // page's title.
    m_frame->setTopBarVisible(false);
    m_frame->setCardMaximumWidth(900);
    QWidget *card = m_frame->card();
    m_inputs = MasterRecordFields::build(m_kind, true, values, card, m_form);
    // build() returns one input per field in field order, so the same index finds the label that
    // belongs to an input.
    for (qsizetype at = 0; at < m_inputs.size(); ++at)
        m_frame->addLayout(labelledFormRow(m_kind.fields.at(at).pageLabel, m_inputs.at(at), card,
                                           QStringLiteral("@mutedText"), 12));
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { submit(); });

    AppScaffold::Fields frame;
    frame.currentRoute = m_kind.pageRoute;
    frame.title = editing ? m_kind.pageEditTitle : m_kind.pageAddTitle;
    frame.body = m_frame;
    RecordListParts::frame(this, std::move(frame));
}

QCoro::Task<> MasterRecordForm::submit() {
    if (m_saving || !m_form->validate())
        co_return;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    QPointer<MasterRecordForm> self(this);
    m_saving = true;
    QCoro::Task<WriteOutcome> write =
        m_write(root->read<AccountProvider>(), MasterRecordFields::bodyOf(m_kind, m_inputs));
    // The guarded pointer makes a late busy change harmless once the page and its frame are gone.
    const std::function<void(bool)> busy = [frame = QPointer<RecordFormFrame>(m_frame)](bool on) {
        if (frame)
            frame->setBusy(on);
    };
    RecordFormSave::Texts texts{m_kind.savedText, m_kind.failedText};
    QPointer<QWidget> form(this);
    co_await RecordFormSave::run(form, busy, std::move(write), std::move(texts));
    if (self)
        m_saving = false;
}
