// The hall shows for two frames before the start action goes on.
for (int frame = 1; frame <= 2; frame = frame + 1)
{
  yield return;
}
