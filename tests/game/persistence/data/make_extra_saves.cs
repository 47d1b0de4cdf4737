// Writes extra.save and nulls.save with the platform's serializer: the parts of the format our
// writer never produces (jagged float arrays, enum arrays, shared objects, long null runs, a null
// flag array, UTC and unspecified times). The .json twins are `peer read` of each file.
// Rebuild: run the peer once (it compiles SaveFixtureTypes.dll into $TMPDIR/save-peer-$UID), then
//   mcs -r:$TMPDIR/save-peer-$UID/SaveFixtureTypes.dll make_extra_saves.cs && mono make_extra_saves.exe
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Infrastructure.Enumerations;
public static class Gen {
  static void W(string p, SaveGame g) { using (var f = File.Create(p)) new BinaryFormatter().Serialize(f, g); }
  public static void Main(string[] a) {
    var t = new DateTime(2026, 3, 14, 15, 9, 26, DateTimeKind.Utc);
    var shared = new StarchartObjectData { x = 1, y = 2, ObjectType = StarchartObject.Filler, Name = "same" };
    var inner = new float[] { 1.5f, -2f };
    var g = new SaveGame { Score = 0.1f, HighScore = float.NaN, SaveTime = t, GameCount = -3 };
    g.UnlockedUpgrades = new bool[] { true, true };
    g.StarchartLocations = new float[][] { inner, null, inner, new float[0] };
    g.StarchartObjects = new StarchartObject[] { StarchartObject.Stalker, (StarchartObject)(-5) };
    var arr = new StarchartObjectData[300];
    arr[0] = shared; arr[1] = shared; arr[3] = new StarchartObjectData { Name = "same", AreaName = "same", Renamed = true };
    arr[299] = shared;
    g.StarchartSaveData = arr;
    W("extra.save", g);
    var u = new SaveGame { SaveTime = new DateTime(5, DateTimeKind.Unspecified), UnlockedUpgrades = null, StarchartSaveData = new StarchartObjectData[] { null, null } };
    W("nulls.save", u);
  }
}
