"héllo ${ nom } €" naïve 'é' @"😀" // ü
