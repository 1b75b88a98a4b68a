// The entry points of the hand-reader library, as this suite's stand-in (libRSIDLL32.so) exports them.
//
// Every function is extern "C" and returns a 32-bit result: 0 is success for all but rsiInstallChannel and
// rsiInitWsock, which return a channel handle (0 is failure). Scalars are 32-bit, the reader address one
// byte; texts are zero-terminated; records are byte areas of fixed sizes whose numbers are little-endian:
// reader ID 5, reader time 6, data-log record 28, status block 96, user record 24, extended user record 92,
// setup record 144 (library order), display message 44, user message 37, function-key data 4,096, bell
// schedule 400, time-zone table 2,208.
#pragma once

#include <cstdint>

#define RSI_EXPORT extern "C" __attribute__((visibility("default")))

RSI_EXPORT int32_t rsiStartupWsock();
RSI_EXPORT int32_t rsiCleanupWsock();
RSI_EXPORT int32_t rsiInitWsock(const char* address, int32_t port);
RSI_EXPORT int32_t rsiCloseWsock(int32_t channel);
RSI_EXPORT int32_t rsiInstallChannel(int32_t portIndex);
RSI_EXPORT int32_t rsiOpenDirectChannel(int32_t channel, int32_t baud);
RSI_EXPORT int32_t rsiOpenModemChannel(int32_t channel, int32_t baud, const char* phone, int32_t speaker);
RSI_EXPORT int32_t rsiOpenCustomChannel(int32_t channel);
RSI_EXPORT int32_t rsiSetHandReader(int32_t channel, uint8_t address, uint8_t* status);
RSI_EXPORT int32_t rsiCloseChannel(int32_t channel);
RSI_EXPORT int32_t rsiCOMGetString(int32_t channel, char* buffer, int32_t maxLength, int32_t terminator,
                                   int32_t timeoutMs);
RSI_EXPORT int32_t rsiCOMPutBuffer(int32_t channel, const char* text, int32_t length);
RSI_EXPORT int32_t rsiCOMDtr(int32_t channel, int32_t on);
RSI_EXPORT int32_t rsiCOMBaudRate(int32_t channel, int32_t baud);
RSI_EXPORT int32_t rsiSleep(int32_t channel, int32_t milliseconds);
RSI_EXPORT int32_t rsiHereIsUserRecord(int32_t channel, const uint8_t* userRecord);
RSI_EXPORT int32_t rsiHereIsSetupData(int32_t channel, const uint8_t* setupRecord);
RSI_EXPORT int32_t rsiClearUserDataBase(int32_t channel);
RSI_EXPORT int32_t rsiHereIsTime(int32_t channel, const uint8_t* readerTime);
RSI_EXPORT int32_t rsiSendStatusCRC(int32_t channel, uint8_t* status);
RSI_EXPORT int32_t rsiHereIsDisplayMessage(int32_t channel, const uint8_t* displayMessage);
RSI_EXPORT int32_t rsiSetTimeZoneTable(int32_t channel, const uint8_t* timeZoneTable);
RSI_EXPORT int32_t rsiHereIsFkeyData(int32_t channel, const uint8_t* fkeyData);
RSI_EXPORT int32_t rsiTextToID(const char* text, uint8_t* id);
RSI_EXPORT int32_t rsiIDToText(const uint8_t* id, char* text);
RSI_EXPORT int32_t rsiGetUserRecord(int32_t channel, const uint8_t* id, uint8_t* userRecord);
RSI_EXPORT int32_t rsiSetBellSchedule(int32_t channel, const uint8_t* bellSchedule);
RSI_EXPORT int32_t rsiGetSetupData(int32_t channel, uint8_t* setupRecord);
RSI_EXPORT int32_t rsiGetDataLogElement(int32_t channel, uint8_t* record, int32_t repeat);
RSI_EXPORT int32_t rsiSetExtUserData(int32_t channel, const uint8_t* data);
RSI_EXPORT int32_t rsiHereIsExtUserRecord(int32_t channel, const uint8_t* extUserRecord);
RSI_EXPORT int32_t rsiAddUserMessage(int32_t channel, const uint8_t* userMessage, uint8_t* workArea);
RSI_EXPORT int32_t rsiRemoveUserMessage(int32_t channel, const uint8_t* id);
RSI_EXPORT int32_t rsiClearUserMessages(int32_t channel);
RSI_EXPORT int32_t rsiUpdateNVRam(int32_t channel);
