#pragma once
// The project's alarm list, in the order of the alarm numbers (from 1). The
// alarm table and the alarm importers edit it by 0-based index. On models
// with alarm groups the terminal keeps alarms by group, so two lists that
// hold the same alarms in another order compare equal there.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

class DAlarm;

class DAlarmContainer : public DContainer {
    DECLARE_SERIAL(DAlarmContainer)
public:
    // ----- document object operations
    // Each alarm; and on a model with alarm groups, where the alarms travel
    // behind their group, an alarm that names no group never reaches the
    // terminal: each one is a finding.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindAlarmContainer; }
    int IsEqual(const DBase* other) override { return Equals(dynamic_cast<const DAlarmContainer*>(other)); }
    // A frame that continues a message (models with groups) goes to the
    // alarm received last; otherwise a new alarm reads the record and is
    // appended.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DAlarmContainer; }
    int AcceptsType(int kind) const override { return kind == 6; }
    // Nothing for an empty list.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // On models with alarm groups both lists are compared sorted (neither
    // list changes); otherwise in their order.
    int Equals(const DAlarmContainer* other);
    // The order of that comparison: -1 when the first alarm is less, 1
    // when it is neither less nor equal, else 0 (qsort form: pointers to
    // alarm pointers).
    static int CompareAlarms(const void* a, const void* b);

    // ----- the list by 0-based index
    DAlarm* GetAlarmAt(int index) const;
    // A copy at the end (before the index); null when refused.
    DAlarm* AddAlarmCopy(const DAlarm* alarm);
    DAlarm* InsertAlarmCopyAt(int index, const DAlarm* alarm);
    // The alarm at the index takes the other's fields and static texts,
    // keeping its objects where they are of the same kinds.
    DAlarm* SetAlarmAt(int index, const DAlarm* alarm);
    // 0 when there is no alarm at the index.
    int DeleteAlarmAt(int index);
};

// The current project's alarms; null without a project.
DAlarmContainer* GetAlarmContainer();
