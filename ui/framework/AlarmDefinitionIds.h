#pragma once
// The control ids of one alarm's definition: the trigger, acknowledge
// signals, group, information block, mail recipients and flags. The alarm
// view and the alarm import dialog carry these fields with the same ids.

struct AlarmDefinitionIds {
    enum : int {
        IDC_DIGITAL = 1084,
        IDC_ANALOG = 1085,
        IDC_ON = 1083,
        IDC_OFF = 1082,
        IDC_CONDITION = 1434,
        IDC_CONDITION_VALUE = 300,
        IDC_ACK_LABEL = 306,
        IDC_ACK = 299,
        IDC_ACK_BUTTON = 302,
        IDC_ACK_NAME = 327,
        IDC_RESET = 269,
        IDC_REMOTE_LABEL = 994,
        IDC_REMOTE = 995,
        IDC_REMOTE_BUTTON = 996,
        IDC_REMOTE_NAME = 997,
        IDC_GROUP_LABEL = 307,
        IDC_GROUP = 609,
        IDC_BLOCK_LABEL = 343,
        IDC_BLOCK = 342,
        IDC_BLOCK_NAME = 1005,
        IDC_MAIL_LABEL = 318,
        IDC_MAIL_LIST = 984,
        IDC_MAIL_BUTTON = 890,
        IDC_ACK_REQUIRED = 268,
        IDC_HISTORY = 272,
        IDC_TO_PRINTER = 271,
        IDC_REPEAT = 113,
    };
};
