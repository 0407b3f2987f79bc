Debug.Print("Orvex: the start condition holds");
return Greeting.ready;
