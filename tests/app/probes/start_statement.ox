Debug.Print("Orvex: the start statement waits");
for (int frame = 1; frame <= 2; frame = frame + 1)
{
  yield return;
}
Debug.Print("Orvex: the start statement goes on after 2 frames");
