Call<int>(string,float)
