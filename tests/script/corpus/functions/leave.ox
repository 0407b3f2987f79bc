void Leave()
{
  break;
  continue;
  return ;
}
