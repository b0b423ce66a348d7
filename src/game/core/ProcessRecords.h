#pragma once
// The records that live for the whole process (SaveData, GameManager, LogEvents, the analytics
// flag, the save file's path, the level records). A run of the app starts them afresh, and so does every test that
// plays a start-up, so nothing of one run leaks into the next.
namespace vorn {

class ProcessRecords {
public:
    static void Reset();
};

}  // namespace vorn
